// The keyboard and the mouse: key events through the locale's input method into key and
// character messages, button events into presses with their click count and into wheel notches.
// The messages are handed back, not posted: the mouse's go where the capture sends them.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/Message.h"
#include "platform/linux/KeyStroke.h"
#include "platform/x11/X11Connection.h"

namespace spanly {

class X11Input {
  public:
    explicit X11Input(X11Connection& connection) : x_(connection) {}
    ~X11Input();
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    // A button press or release, a wheel notch or a move; none for a button the program does
    // not use.
    std::optional<Message> OnButton(WindowId id, const _XEvent& event);
    Message OnMotion(WindowId id, const _XEvent& event);
    // A key press or release: its key message, then the characters it types.
    std::vector<Message> OnKey(WindowId id, XWindowId xid, bool active, _XEvent& event);
    // Whether the input method takes the event for itself (it may, for any event but a key press).
    bool Filters(_XEvent& event);
    // A key press or release as a screen reader hears of it.
    static KeyStroke Describe(_XEvent& event);

    // The window became active or stopped being so: its input context follows.
    void SetFocus(XWindowId xid, bool focused);
    // The window is going: its input context goes with it.
    void Forget(XWindowId xid);

  private:
    struct Press {
        WindowId Window = kNoWindow;
        unsigned Button = 0;
        XTime At = 0;
        int X = 0;
        int Y = 0;
        int Clicks = 0;
    };

    _XIC* InputContext(XWindowId xid, bool active);
    int CountClicks(WindowId id, unsigned button, XTime at, int xRoot, int yRoot);

    X11Connection& x_;
    _XIM* inputMethod_ = nullptr;
    bool inputMethodTried_ = false;
    std::map<XWindowId, _XIC*> contexts_;
    Press lastPress_;
};

}  // namespace spanly
