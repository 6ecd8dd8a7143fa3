// Where the Windows backend takes the desktop's colours and its high-contrast setting from, at
// paint time: the system itself (Win32SystemColors), or a source that a test controls, since
// Wine changes neither a running program's colours nor its high contrast.
#pragma once

#include "platform/appearance/Color.h"

namespace spanly {

class Win32ColorSource {
  public:
    virtual Color SystemColor(SysColor color) const = 0;
    virtual bool HighContrast() const = 0;

  protected:
    ~Win32ColorSource() = default;
};

}  // namespace spanly
