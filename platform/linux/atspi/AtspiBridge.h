// The Linux accessibility bridge: the program's accessible objects on the desktop's AT-SPI2 bus,
// spoken directly over D-Bus. It comes up only while the desktop's accessibility is on:
// AT_SPI_BUS_ADDRESS names the accessibility bus, or the session bus's accessibility service says
// it is enabled (asked without starting that service, and followed while the program runs, from
// the bus launcher alone).
// Without a session bus, or with accessibility off, it holds no connection but that check and
// sends nothing else. Nothing in it waits for a reply: every call is answered through the loop.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/AccessibilityService.h"
#include "platform/Message.h"
#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/common/MessageQueue.h"
#include "platform/linux/KeyStrokeRelay.h"
#include "platform/linux/LoopSource.h"
#include "platform/linux/atspi/AtspiEvents.h"
#include "platform/linux/atspi/AtspiKeyRelay.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/BusConnection.h"
#include "platform/linux/atspi/SessionStatus.h"
#include "platform/linux/dbus/ServiceSender.h"

#include <systemd/sd-bus.h>

namespace spanly {

// The backend's accessibility service, one of its loop's sources, and the relay of its keys.
// Requests and held keys are posted to the loop's queue.
class AtspiBridge final : public AccessibilityService, public LoopSource, public KeyStrokeRelay {
  public:
    AtspiBridge(MessageQueue& queue, AtspiTree::Host& host);
    ~AtspiBridge();
    AtspiBridge(const AtspiBridge&) = delete;
    AtspiBridge& operator=(const AtspiBridge&) = delete;

    // The loop's side. The check for accessibility begins when the program first waits for
    // input (and that wait returns at once), so that the window is up before anything of the
    // bridge is. The entries to poll are the buses', the deadline the soonest of theirs.
    bool PrepareWait() override;
    void AddPollEntries(std::vector<pollfd>& entries) const override;
    int MillisecondsToDeadline() const override;
    // Handles what the buses brought and sends what waits to be sent.
    void Process() override;

    // Whether the program is on the accessibility bus (a screen reader may be listening).
    bool Active() const { return accessibility_.Open(); }
    // Whether the bridge has come up once: from then on the model is kept whole.
    bool AccessibilityInUse() const override { return inUse_; }
    // The model's side: the windows' trees and their events.
    void ExposeAccessibility(WindowId window, AccessibleNode* root) override {
        tree_.ExposeTree(window, root);
    }
    void RaiseAccessibilityEvent(const AccessibilityEvent& event) override { events_.Raise(event); }

    // A key event and its messages: reported to the screen reader first while the bridge is
    // active, posted at once otherwise.
    bool Relaying() const override { return Active(); }
    void Relay(const KeyStroke& key, std::vector<Message> messages) override;

  private:
    static int OnStatus(sd_bus_message* reply, void* userdata, sd_bus_error* error);
    static int OnOwner(sd_bus_message* reply, void* userdata, sd_bus_error* error);
    static int OnOwnerChanged(sd_bus_message* signal, void* userdata, sd_bus_error* error);
    static int OnStatusChanged(sd_bus_message* signal, void* userdata, sd_bus_error* error);
    static int OnAddress(sd_bus_message* reply, void* userdata, sd_bus_error* error);
    static int OnAccessibilityMessage(sd_bus_message* message, void* userdata, sd_bus_error* error);
    static int OnEmbedded(sd_bus_message* reply, void* userdata, sd_bus_error* error);

    void Start();
    void AskWithSdBus();
    void ReleaseSessionSlots();
    void FollowSessionStatus();
    void ReadStatus(sd_bus_message* properties);
    void Follow(bool enabled);
    void Connect(const std::string& address);
    void Disconnect();

    MessageQueue& queue_;
    AtspiTree tree_;
    AtspiEvents events_;
    AtspiKeyRelay keys_;
    std::string sessionAddress_;
    // The status as read without sd-bus; sd-bus asks instead where that fails.
    std::unique_ptr<SessionStatus> status_;
    bool statusOn_ = false;
    BusConnection session_;
    BusConnection accessibility_;
    ServiceSender sender_{SessionStatus::kService};
    sd_bus_slot* ownerMatch_ = nullptr;
    sd_bus_slot* ownerCall_ = nullptr;
    sd_bus_slot* statusMatch_ = nullptr;
    sd_bus_slot* statusCall_ = nullptr;
    sd_bus_slot* addressCall_ = nullptr;
    sd_bus_slot* filter_ = nullptr;
    sd_bus_slot* embedCall_ = nullptr;
    bool isEnabled_ = false;
    bool screenReaderEnabled_ = false;
    bool closeSession_ = false;
    bool closeAccessibility_ = false;
    bool inUse_ = false;
    bool started_ = false;
};

}  // namespace spanly
