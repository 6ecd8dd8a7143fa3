// The modal error box for backends without a native one: a window of our own with the error
// icon, the text and an OK button, run in a nested loop over the platform's queue. Enter, Escape,
// Space and a click on OK close it. Paint and timer messages of other windows are still
// dispatched while it is open; input reaches only the box.
#pragma once

#include <string_view>

#include "platform/EventLoop.h"
#include "platform/Graphics.h"
#include "platform/SystemFacts.h"
#include "platform/WindowSystem.h"

namespace spanly {

class OwnMessageBox {
  public:
    // The box is one of the backend's windows, painted with its graphics and run over its loop;
    // its facts give the screen to centre on and the program's words for the button's action.
    OwnMessageBox(WindowSystem& windows, EventLoop& loop, Graphics& drawing,
                  const SystemFacts& facts)
        : windows_(windows), loop_(loop), drawing_(drawing), facts_(facts) {}

    // Shows the box over its owner (centred on the screen without one) and returns once it is
    // closed. A quit message that arrives meanwhile closes the box and is posted again.
    void Run(WindowId owner, std::string_view caption, std::string_view text);
    // Where the OK button lies in a box of the given client size: centred, at the bottom.
    static Rect OkButton(Size client);

  private:
    WindowSystem& windows_;
    EventLoop& loop_;
    Graphics& drawing_;
    const SystemFacts& facts_;
};

}  // namespace spanly
