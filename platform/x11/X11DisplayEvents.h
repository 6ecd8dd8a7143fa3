// The display's socket as one of the loop's sources: the server's events read and handed to the
// parts they concern (the windows, the input, the clipboard, the screen's facts), the messages
// they make posted, each key through the relay while a screen reader listens, and the refused
// pointer grab asked for again while the loop runs.
#pragma once

#include <vector>

#include "platform/common/MessageQueue.h"
#include "platform/linux/KeyStrokeRelay.h"
#include "platform/linux/LoopSource.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Input.h"
#include "platform/x11/X11Selection.h"
#include "platform/x11/X11SystemFacts.h"
#include "platform/x11/X11WindowSystem.h"

namespace spanly {

class X11DisplayEvents final : public LoopSource {
  public:
    struct Parts {
        X11Connection& Connection;
        MessageQueue& Queue;
        X11WindowSystem& Windows;
        X11Input& Input;
        X11Selection& Selection;
        X11SystemFacts& Facts;
        KeyStrokeRelay& Keys;
    };
    explicit X11DisplayEvents(const Parts& parts) : p_(parts) {}

    void Process() override;
    // Sends what Xlib holds; true when events are already read and wait to be handled.
    bool PrepareWait() override;
    void AddPollEntries(std::vector<pollfd>& entries) const override;
    // While a grab is refused, the soonest time to ask for it again.
    int MillisecondsToDeadline() const override;

  private:
    void HandleEvent(_XEvent& e);
    void PostInput(Message m);
    void OnSettingsChange();

    Parts p_;
};

}  // namespace spanly
