// What the headless backend leaves to whoever drives it: the clock, the answer when the program
// waits with nothing to take, and word of the message boxes and beeps.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Message.h"

namespace spanly {

class HeadlessHooks {
  public:
    // The virtual clock, in milliseconds from the start.
    virtual std::uint64_t Now() const = 0;
    // The program waits with nothing to take: the driver gives it something or moves the
    // clock on, or throws when nothing ever will come.
    virtual void Idle() = 0;
    // A message box opens; from when it makes its window to the matching BoxClosed, that
    // window is the desktop's OpenBox().
    virtual void BoxOpened(WindowId owner, std::string_view caption, std::string_view text) = 0;
    virtual void BoxClosed() = 0;
    virtual void Beeped() = 0;

  protected:
    ~HeadlessHooks() = default;
};

}  // namespace spanly
