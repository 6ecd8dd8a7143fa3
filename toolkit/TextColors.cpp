#include "toolkit/TextColors.h"

#include "platform/ContrastRatio.h"

namespace spanly {

TextColors TextColors::Readable() const {
    if (ContrastRatio(Ground.Resolve(), Ink.Resolve()) >= kTextContrast) return *this;
    return {clWindow, clWindowText};
}

}  // namespace spanly
