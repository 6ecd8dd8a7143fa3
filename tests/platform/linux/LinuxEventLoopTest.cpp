// The Linux event loop with sources of the test's own: what each turn hands to its sources, when
// the wait ends, and the end of the session told by a signal.
#include "platform/linux/LinuxEventLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <vector>

using namespace spanly;

namespace {

class Handler final : public WindowHandler {
  public:
    bool HandleMessage(const Message& message) override {
        seen.push_back(message.Kind);
        return message.Kind != MessageKind::QueryEndSession || agrees;
    }
    std::vector<MessageKind> seen;
    bool agrees = true;
};

// One application window and one other, neither with a paint.
class Windows final : public LinuxEventLoop::Windows {
  public:
    bool TakesInput(WindowId window) const override { return Exists(window); }
    bool HasPaint() const override { return false; }
    bool TakePaint(Message&) override { return false; }
    bool Exists(WindowId window) const override { return window == kApp || window == kMain; }
    WindowHandler* HandlerOf(WindowId window) const override {
        return window == kApp ? &app : window == kMain ? &main : nullptr;
    }
    WindowId Application() const override { return kApp; }

    static constexpr WindowId kApp = 1;
    static constexpr WindowId kMain = 2;
    mutable Handler app;
    mutable Handler main;
};

// A pipe the test writes to, as a display's socket would bring events.
class PipeSource final : public LoopSource {
  public:
    PipeSource() {
        if (pipe(fds_) != 0) throw std::runtime_error("no pipe");
    }
    ~PipeSource() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    void Process() override {
        ++turns;
        if (onProcess) onProcess();
    }
    bool PrepareWait() override { return ready; }
    void AddPollEntries(std::vector<pollfd>& entries) const override {
        entries.push_back({fds_[0], POLLIN, 0});
    }
    int MillisecondsToDeadline() const override { return deadline; }
    void Write() const { [[maybe_unused]] const ssize_t n = write(fds_[1], "x", 1); }

    int turns = 0;
    bool ready = false;
    int deadline = -1;
    std::function<void()> onProcess;

  private:
    int fds_[2] = {-1, -1};
};

template <typename F>
long MillisecondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

}  // namespace

// Every turn lets each source handle what came, in the order they were added, before the queue
// is read: a message a source posts is taken in the same turn.
TEST(LinuxEventLoop, SourcesRunInOrderBeforeTheQueueIsRead) {
    Windows windows;
    LinuxEventLoop loop(windows);
    PipeSource first;
    PipeSource second;
    std::vector<int> order;
    first.onProcess = [&] {
        order.push_back(1);
        loop.Queue().Post(Message::For(Windows::kMain, MessageKind::Close));
    };
    second.onProcess = [&] { order.push_back(2); };
    loop.AddSource(first);
    loop.AddSource(second);
    Message m;
    ASSERT_TRUE(loop.PeekNextMessage(m));
    EXPECT_EQ(m.Kind, MessageKind::Close);
    EXPECT_EQ(m.Window, Windows::kMain);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    first.onProcess = nullptr;
    EXPECT_FALSE(loop.PeekNextMessage(m));
    EXPECT_EQ(second.turns, 2);
}

// The wait ends when a source says it must run, when a descriptor is readable, at a source's
// deadline, or at the next timer; never later.
TEST(LinuxEventLoop, TheWaitEndsAtTheSoonestOfItsReasons) {
    struct Case {
        const char* what;
        bool ready;
        bool written;
        int deadline;
        std::uint32_t timer;  // 0 for none
        long atLeast;
        long atMost;
    };
    for (const Case c : {Case{"a source that is ready", true, false, -1, 0, 0, 100},
                         Case{"a readable descriptor", false, true, -1, 0, 0, 100},
                         Case{"a source's deadline", false, false, 150, 0, 100, 1000},
                         Case{"a timer", false, false, -1, 150, 100, 1000},
                         Case{"the sooner of both", false, false, 5000, 150, 100, 1000}}) {
        SCOPED_TRACE(c.what);
        Windows windows;
        LinuxEventLoop loop(windows);
        PipeSource source;
        source.ready = c.ready;
        source.deadline = c.deadline;
        if (c.written) source.Write();
        if (c.timer != 0) {
            ASSERT_TRUE(loop.SetTimer(Windows::kMain, 7, c.timer));
        }
        loop.AddSource(source);
        const long ms = MillisecondsOf([&] { loop.WaitMessage(); });
        EXPECT_GE(ms, c.atLeast);
        EXPECT_LE(ms, c.atMost);
    }
}

TEST(LinuxEventLoop, TimersComeToTheirWindowAndOnlyAWindowThatIsThereGetsOne) {
    Windows windows;
    LinuxEventLoop loop(windows);
    EXPECT_FALSE(loop.SetTimer(99, 1, 10));
    ASSERT_TRUE(loop.SetTimer(Windows::kMain, 3, 20));
    loop.WaitMessage();
    Message m;
    ASSERT_TRUE(loop.PeekNextMessage(m));
    EXPECT_EQ(m.Kind, MessageKind::Timer);
    EXPECT_EQ(m.Window, Windows::kMain);
    EXPECT_EQ(m.TimerId, 3u);
    loop.KillTimer(Windows::kMain, 3);
    EXPECT_FALSE(loop.PeekNextMessage(m));
}

// The session manager's signal wakes the wait; the next turn asks the application window
// whether the session may end, tells it that it ends when it agrees, and then quits.
TEST(LinuxEventLoop, TheSessionEndSignalAsksTheApplicationWindowAndQuits) {
    struct Case {
        bool agrees;
        std::vector<MessageKind> told;
        bool quits;
    };
    for (const Case& c : {Case{true, {MessageKind::QueryEndSession, MessageKind::EndSession}, true},
                          Case{false, {MessageKind::QueryEndSession}, false}}) {
        SCOPED_TRACE(c.agrees ? "agrees" : "refuses");
        Windows windows;
        windows.app.agrees = c.agrees;
        LinuxEventLoop loop(windows);
        std::raise(SIGTERM);
        EXPECT_LE(MillisecondsOf([&] { loop.WaitMessage(); }), 1000);
        Message m;
        const bool took = loop.PeekNextMessage(m);
        EXPECT_EQ(windows.app.seen, c.told);
        EXPECT_EQ(took && m.Kind == MessageKind::Quit, c.quits);
        EXPECT_TRUE(windows.main.seen.empty());
    }
}
