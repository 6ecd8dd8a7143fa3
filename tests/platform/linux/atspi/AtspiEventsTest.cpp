// The bridge's signals for the model's events, heard by a peer at the other end of a socket pair
// as a registry would hear them: a node's box that moves is told with the box, and the text's
// boxes that move inside an unchanged box are told as text bounds, which a client answers by
// reading the text's extents again, not as a box that moved.
#include "platform/linux/atspi/AtspiEvents.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

#include <systemd/sd-bus.h>

namespace spanly {
namespace {

class Host final : public AtspiTree::Host {
  public:
    std::string ApplicationName() const override { return "spanly"; }
    Point ClientToScreen(WindowId, Point client) const override { return client; }
    void PostRequest(const Message&) override {}
};

// The bridge's bus and the peer that hears it, connected directly, without a bus daemon.
class Wire {
  public:
    Wire() {
        int fds[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
        sd_id128_t id{};
        sd_id128_randomize(&id);
        sd_bus_new(&bridge_);
        sd_bus_set_fd(bridge_, fds[0], fds[0]);
        sd_bus_new(&peer_);
        sd_bus_set_fd(peer_, fds[1], fds[1]);
        sd_bus_set_server(peer_, 1, id);
        sd_bus_add_filter(peer_, nullptr, &Wire::Hear, this);
        sd_bus_start(peer_);
        sd_bus_start(bridge_);
        Pump();
    }
    ~Wire() {
        sd_bus_flush_close_unref(bridge_);
        sd_bus_flush_close_unref(peer_);
    }
    sd_bus* Bridge() const { return bridge_; }
    bool Ready() const { return bridge_ != nullptr && sd_bus_is_ready(bridge_) > 0; }
    // Moves what either end has to say until neither has more; gives the members of the signals
    // the peer heard since the last time, each with the path it came from.
    std::vector<std::string> Heard() {
        Pump();
        return std::exchange(heard_, {});
    }

  private:
    void Pump() {
        for (int round = 0; round < 100; ++round) {
            const int a = sd_bus_process(bridge_, nullptr);
            const int b = sd_bus_process(peer_, nullptr);
            if (a <= 0 && b <= 0) return;
        }
    }
    static int Hear(sd_bus_message* m, void* wire, sd_bus_error*) {
        if (sd_bus_message_get_member(m) != nullptr) {
            static_cast<Wire*>(wire)->heard_.push_back(std::string(sd_bus_message_get_member(m)) +
                                                       " " + sd_bus_message_get_path(m));
        }
        return 0;
    }

    sd_bus* bridge_ = nullptr;
    sd_bus* peer_ = nullptr;
    std::vector<std::string> heard_;
};

TEST(AtspiEvents, ABoxThatMovesAndTextThatMovesInItAreToldApart) {
    ASSERT_TRUE(SdBusLibrary::Load());
    Wire wire;
    ASSERT_TRUE(wire.Ready());
    Host host;
    AtspiTree tree(host);
    ASSERT_TRUE(tree.Attach(wire.Bridge(), ":1.7"));
    tree.SetDesktop(":1.0", AtspiTree::kRootPath);
    AtspiEvents events(tree);

    constexpr WindowId kWindow = 3;
    AccessibleNode count(AccessibleRole::Label);
    count.SetBounds({160, 280, 200, 296});
    count.SetCharacterBounds({{160, 280, 170, 296}, {170, 280, 180, 296}});
    count.ExposeIn(kWindow);
    tree.ExposeTree(kWindow, &count);
    const std::string path = AtspiTree::PathOf(count.Id());

    const struct {
        AccessibilityEventKind Kind;
        std::vector<std::string> Signals;
    } cases[] = {
        {AccessibilityEventKind::Bounds, {"BoundsChanged " + path}},
        {AccessibilityEventKind::TextBounds, {"TextBoundsChanged " + path}},
    };
    for (const auto& c : cases) {
        AccessibilityEvent event;
        event.Kind = c.Kind;
        event.Window = kWindow;
        event.Node = count.Id();
        events.Raise(event);
        EXPECT_EQ(wire.Heard(), c.Signals);
    }
    count.ExposeIn(kNoWindow);
    tree.Detach();
}

}  // namespace
}  // namespace spanly
