// A window handler for the platform tests: keeps every message it gets and can react to each.
// And the close request, the message the tests post most.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Platform.h"

namespace spanly {

class Recorder : public WindowHandler {
  public:
    std::vector<Message> Messages;
    std::function<void(const Message&)> OnMessage;

    bool HandleMessage(const Message& message) override {
        Messages.push_back(message);
        if (OnMessage) OnMessage(message);
        return true;
    }

    int Count(MessageKind kind) const {
        return static_cast<int>(std::count_if(Messages.begin(), Messages.end(),
                                              [kind](const Message& m) { return m.Kind == kind; }));
    }
};

inline Message CloseMessage(WindowId window) {
    Message message;
    message.Kind = MessageKind::Close;
    message.Window = window;
    return message;
}

}  // namespace spanly
