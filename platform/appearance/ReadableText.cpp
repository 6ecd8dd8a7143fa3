/*
 * Tells whether ink on ground reaches kTextContrast, the ratio text needs.
 */
#include "platform/appearance/ReadableText.h"

#include "platform/appearance/ContrastRatio.h"

namespace spanly {

bool IsReadable(Color ground, Color ink) { return ContrastRatio(ground, ink) >= kTextContrast; }

}  // namespace spanly
