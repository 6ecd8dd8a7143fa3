// The window handler of the platform tests: keeps every message it gets, can react to each, and
// answers what a message asks with Answer. Given a platform, it paints every Paint message as a
// window of the program would (grey with a red mark), which validates the window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/PaintScope.h"
#include "platform/Platform.h"

namespace spanly {

// The timer that the tests' loops keep running so that a wait wakes up; its ticks are not kept.
inline constexpr std::uint32_t kPumpTimer = 999;

class Recorder : public WindowHandler {
  public:
    static constexpr Color kMark{200, 0, 0};
    static constexpr Rect kMarkArea{20, 20, 120, 80};

    Recorder() = default;
    explicit Recorder(Platform& paintsOn) : platform_(&paintsOn) {}

    bool HandleMessage(const Message& message) override {
        if (message.Kind == MessageKind::Timer && message.TimerId == kPumpTimer) return true;
        Messages.push_back(message);
        if (message.Kind == MessageKind::Paint && platform_ != nullptr) {
            const PaintScope paint(platform_->Drawing(), message.Window, message.Area);
            const Size size = platform_->Windows().ClientSize(message.Window);
            paint.Canvas().FillRect({0, 0, size.Width, size.Height}, kSilver);
            paint.Canvas().FillRect(kMarkArea, kMark);
        }
        if (OnMessage) OnMessage(message);
        return Answer;
    }

    std::vector<Message> Of(MessageKind kind) const {
        std::vector<Message> found;
        std::copy_if(Messages.begin(), Messages.end(), std::back_inserter(found),
                     [kind](const Message& m) { return m.Kind == kind; });
        return found;
    }
    int Count(MessageKind kind) const { return static_cast<int>(Of(kind).size()); }
    bool Got(MessageKind kind) const { return Count(kind) > 0; }

    WindowId Window = kNoWindow;
    std::vector<Message> Messages;
    std::function<void(const Message&)> OnMessage;
    bool Answer = true;

  private:
    Platform* platform_ = nullptr;
};

inline Message CloseMessage(WindowId window) { return Message::For(window, MessageKind::Close); }

}  // namespace spanly
