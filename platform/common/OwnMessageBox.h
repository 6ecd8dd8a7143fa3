// The modal error box for backends without a native one: a window of our own with the error
// icon, the text and an OK button, run in a nested loop over the platform's queue. Enter, Escape,
// Space and a click on OK close it. Paint and timer messages of other windows are still
// dispatched while it is open; input reaches only the box.
#pragma once

#include <string_view>

#include "platform/Platform.h"

namespace spanly {

class OwnMessageBox {
  public:
    // Shows the box over its owner (centred on the screen without one) and returns once it is
    // closed. A quit message that arrives meanwhile closes the box and is posted again.
    static void Run(Platform& platform, WindowId owner, std::string_view caption,
                    std::string_view text);
    // Where the OK button lies in a box of the given client size: centred, at the bottom.
    static Rect OkButton(Size client);
};

}  // namespace spanly
