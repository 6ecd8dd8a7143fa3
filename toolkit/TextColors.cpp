#include "toolkit/TextColors.h"

#include "platform/appearance/ContrastRatio.h"

namespace spanly {

TextColors TextColors::Readable() const {
    if (ContrastRatio(Ground.Resolve(), Ink.Resolve()) >= kTextContrast) return *this;
    return {clWindow, clWindowText};
}

}  // namespace spanly
