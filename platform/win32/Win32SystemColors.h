// The system's own colours (GetSysColor) and whether the user turned high contrast on
// (SPI_GETHIGHCONTRAST), asked afresh each time.
#pragma once

#include "platform/win32/Win32ColorSource.h"

namespace spanly {

class Win32SystemColors final : public Win32ColorSource {
  public:
    Color SystemColor(SysColor color) const override;
    bool HighContrast() const override;
};

}  // namespace spanly
