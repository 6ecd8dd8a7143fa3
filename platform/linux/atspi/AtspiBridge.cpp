/*
 * Brings the program onto the desktop's AT-SPI2 accessibility bus while accessibility is on, and
 * takes it off again when it goes off. Start uses AT_SPI_BUS_ADDRESS when it is set. Otherwise it
 * follows the session bus's status through SessionStatus, and hands over to sd-bus in AskWithSdBus
 * when that client fails; there the launcher's owner, the status properties and their changes
 * arrive in callbacks that end in Follow and an asynchronous GetAddress. Connect opens the
 * accessibility bus with a filter, whose Connected signal attaches the tree and sends Embed;
 * OnEmbedded then records the desktop. Callbacks only mark a connection to close, and Process
 * closes it.
 */
#include "platform/linux/atspi/AtspiBridge.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/linux/atspi/SdBusLibrary.h"
#include "platform/linux/dbus/SessionBusAddress.h"

namespace spanly {
namespace {

// The accessibility service's name on the session bus, its object path and its status interface.
// The same name serves as both destination and interface of GetAddress in Follow.
constexpr const char* kBusService = SessionStatus::kService;
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";

// Lets a call's or a match's slot go; none is there before the library is loaded.
sd_bus_slot* Release(sd_bus_slot* slot) {
    // The result, null from sd_bus_slot_unref or the null passed in, is written back by every
    // caller, so a field reads as released and releasing it again does nothing.
    return slot != nullptr ? Sd().sd_bus_slot_unref(slot) : nullptr;
}

}  // namespace

// events_ is built from tree_ and relies on tree_ being declared, and so constructed, before it.
AtspiBridge::AtspiBridge(MessageQueue& queue, AtspiTree::Host& host)
    : queue_(queue), tree_(host), events_(tree_), keys_(queue) {}

AtspiBridge::~AtspiBridge() {
    // The accessibility side goes first: held keys, the attached tree, the filter and the embed
    // call. The session's matches and calls follow, before the connections themselves are
    // destroyed with the members.
    Disconnect();
    ReleaseSessionSlots();
}

// The five slots of the session bus; filter_ and embedCall_ belong to the accessibility bus and
// are released in Disconnect.
void AtspiBridge::ReleaseSessionSlots() {
    for (sd_bus_slot** slot :
         {&ownerMatch_, &ownerCall_, &statusMatch_, &statusCall_, &addressCall_}) {
        *slot = Release(*slot);
    }
}

bool AtspiBridge::PrepareWait() {
    // Only the first call starts the check and returns true, which makes the loop's wait return at
    // once; every later call returns false and changes nothing.
    if (std::exchange(started_, true)) return false;
    Start();
    return true;
}

void AtspiBridge::Start() {
    // An empty variable counts as unset. A set one wins outright: the session bus is not asked,
    // and if sd-bus cannot be loaded the bridge stays off.
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        if (SdBusLibrary::Load()) Connect(address);
        return;
    }
    // With no session bus address there is nothing to follow, and the bridge holds no connection
    // at all.
    sessionAddress_ = SessionBusAddress();
    if (sessionAddress_.empty()) return;
    status_ = std::make_unique<SessionStatus>(sessionAddress_);
    // Only a client that has already failed while opening hands over to sd-bus here; a later
    // failure is caught in FollowSessionStatus.
    if (status_->Failed()) AskWithSdBus();
}

// The same check through sd-bus, for a session bus that the small client cannot read.
void AtspiBridge::AskWithSdBus() {
    // The small client is dropped for good: with status_ null, Process no longer calls
    // FollowSessionStatus.
    status_.reset();
    if (!SdBusLibrary::Load()) return;
    // Unlike the accessibility bus in Connect, the session connection is opened with
    // Callers::Checked.
    session_ = BusConnection(sessionAddress_, BusConnection::Callers::Checked);
    if (!session_.Open()) return;
    sd_bus* bus = session_.Bus();
    // The launcher's name followed and asked before the status's match, as ServiceSender says.
    sd_bus_message* owner = session_.NewCallWithoutAutoStart(
        ServiceSender::kBus, "/org/freedesktop/DBus", ServiceSender::kBus, "GetNameOwner");
    sd_bus_message* call = session_.NewCallWithoutAutoStart(
        kBusService, kBusPath, "org.freedesktop.DBus.Properties", "GetAll");
    // Each match is added before its call is sent, so a change that comes between the reply and
    // the match cannot be missed. The first step that fails releases every slot made so far and
    // closes the session connection.
    if (owner == nullptr || call == nullptr ||
        Sd().sd_bus_add_match_async(bus, &ownerMatch_, sender_.OwnerChangedRule().c_str(),
                                    &AtspiBridge::OnOwnerChanged, nullptr, this) < 0 ||
        Sd().sd_bus_message_append(owner, "s", kBusService) < 0 ||
        Sd().sd_bus_call_async(bus, &ownerCall_, owner, &AtspiBridge::OnOwner, this, 0) < 0 ||
        Sd().sd_bus_add_match_async(bus, &statusMatch_, SessionStatus::kStatusChangedRule,
                                    &AtspiBridge::OnStatusChanged, nullptr, this) < 0 ||
        Sd().sd_bus_message_append(call, "s", kStatusInterface) < 0 ||
        Sd().sd_bus_call_async(bus, &statusCall_, call, &AtspiBridge::OnStatus, this, 0) < 0) {
        ReleaseSessionSlots();
        session_ = BusConnection();
    }
    // Both messages are unreffed whether or not they were sent.
    Sd().sd_bus_message_unref(owner);
    Sd().sd_bus_message_unref(call);
}

void AtspiBridge::FollowSessionStatus() {
    // Process handles what the small client's descriptor brought. A failure hands over to sd-bus,
    // and a missing service ends the following.
    status_->Process();
    if (status_->Failed()) {
        AskWithSdBus();
        return;
    }
    if (status_->ServiceMissing()) {
        status_.reset();
        return;
    }
    const std::optional<bool> enabled = status_->Enabled();
    // Only a change of the enabled state acts. Turning on asks for the address; turning off closes
    // the accessibility connection at the end of Process.
    if (enabled && *enabled != statusOn_) {
        statusOn_ = *enabled;
        if (statusOn_) {
            status_->RequestAddress();
        } else if (accessibility_.Open()) {
            closeAccessibility_ = true;
        }
    }
    if (const std::optional<std::string> address = status_->TakeAddress()) {
        // An address is used only while the status is still on, the address is non-empty and no
        // connection is open. An address that arrives after a turn-off is dropped.
        if (statusOn_ && !address->empty() && !accessibility_.Open() && SdBusLibrary::Load()) {
            Connect(*address);
        }
    }
}

void AtspiBridge::AddPollEntries(std::vector<pollfd>& entries) const {
    // Closed buses and a finished client report fd -1 and are left out of the poll.
    if (status_ && status_->PollEntry().fd >= 0) entries.push_back(status_->PollEntry());
    for (const BusConnection* bus : {&session_, &accessibility_}) {
        const pollfd entry = bus->PollEntry();
        if (entry.fd >= 0) entries.push_back(entry);
    }
}

int AtspiBridge::MillisecondsToDeadline() const {
    // -1 means no deadline. For example, 250 and -1 give 250, and 250 and 100 give 100.
    int soonest = -1;
    for (const BusConnection* bus : {&session_, &accessibility_}) {
        const int ms = bus->MillisecondsToDeadline();
        if (ms >= 0 && (soonest < 0 || ms < soonest)) soonest = ms;
    }
    return soonest;
}

void AtspiBridge::Process() {
    // Sends the caret moves and the live announcement held back by AtspiEvents since the last
    // pass.
    events_.Flush();
    if (status_) FollowSessionStatus();
    if (session_.Open() && !session_.Process()) closeSession_ = true;
    if (accessibility_.Open() && !accessibility_.Process()) closeAccessibility_ = true;
    // A connection is closed only here, outside of its own callbacks.
    if (std::exchange(closeAccessibility_, false)) Disconnect();
    // Closing the session also releases its matches and calls, so no callback can run on the
    // connection that replaces it.
    if (std::exchange(closeSession_, false)) {
        ReleaseSessionSlots();
        session_ = BusConnection();
    }
}

int AtspiBridge::OnStatus(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(userdata);
    // The reply ends the call, so its slot is released before the reply is read.
    bridge.statusCall_ = Release(bridge.statusCall_);
    if (Sd().sd_bus_message_is_method_error(reply, nullptr)) {
        // No accessibility service on this desktop: nothing to follow.
        bridge.closeSession_ = true;
        return 1;
    }
    bridge.ReadStatus(reply);
    return 1;
}

int AtspiBridge::OnOwner(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(userdata);
    // Supplies the launcher's current unique name, against which sender_ judges status signals.
    bridge.ownerCall_ = Release(bridge.ownerCall_);
    const char* owner = nullptr;
    if (Sd().sd_bus_message_is_method_error(reply, nullptr) ||
        Sd().sd_bus_message_read(reply, "s", &owner) < 0) {
        // An error or an unreadable reply leaves the empty owner.
        owner = "";  // no launcher yet: its arrival comes as a change of the owner
    }
    bridge.sender_.SetOwner(owner);
    return 1;
}

int AtspiBridge::OnOwnerChanged(sd_bus_message* signal, void* userdata, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(userdata);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    const char* sender = Sd().sd_bus_message_get_sender(signal);
    if (sender != nullptr &&
        Sd().sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) >= 0) {
        // sender_ receives the signal's sender together with the name and the new owner, and
        // decides from them what it takes.
        bridge.sender_.OwnerChanged(sender, name, newOwner);
    }
    return 0;
}

int AtspiBridge::OnStatusChanged(sd_bus_message* signal, void* userdata, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(userdata);
    const char* sender = Sd().sd_bus_message_get_sender(signal);
    // Only a sender that sender_ believes is the launcher is read. Skipping the first argument,
    // the interface name, leaves the message at its dictionary of changed properties.
    if (sender != nullptr && bridge.sender_.Believes(sender) &&
        Sd().sd_bus_message_skip(signal, "s") >= 0) {
        bridge.ReadStatus(signal);
    }
    return 0;
}

// Reads the status properties from a dictionary of them, and follows what they say.
void AtspiBridge::ReadStatus(sd_bus_message* properties) {
    // Unknown properties, and booleans with a variant of another type, are skipped. Any read that
    // fails returns without Follow, keeping only the fields read before it.
    if (Sd().sd_bus_message_enter_container(properties, 'a', "{sv}") < 0) return;
    while (Sd().sd_bus_message_enter_container(properties, 'e', "sv") > 0) {
        const char* name = nullptr;
        int value = 0;
        if (Sd().sd_bus_message_read(properties, "s", &name) < 0) return;
        bool* field = std::strcmp(name, "IsEnabled") == 0             ? &isEnabled_
                      : std::strcmp(name, "ScreenReaderEnabled") == 0 ? &screenReaderEnabled_
                                                                      : nullptr;
        if (field != nullptr && Sd().sd_bus_message_read(properties, "v", "b", &value) >= 0) {
            *field = value != 0;
        } else if (Sd().sd_bus_message_skip(properties, "v") < 0) {
            return;
        }
        if (Sd().sd_bus_message_exit_container(properties) < 0) return;
    }
    Sd().sd_bus_message_exit_container(properties);
    // Either flag turns the bridge on; for example, IsEnabled false with ScreenReaderEnabled true
    // still connects. A signal that carries one of the two keeps the other's earlier value.
    Follow(isEnabled_ || screenReaderEnabled_);
}

void AtspiBridge::Follow(bool enabled) {
    if (!enabled) {
        // Turning off cancels a pending GetAddress, so its reply can no longer connect.
        addressCall_ = Release(addressCall_);
        if (accessibility_.Open()) closeAccessibility_ = true;
        return;
    }
    // GetAddress is asked once, and not while a connection is open or a request is pending.
    if (accessibility_.Open() || addressCall_ != nullptr) return;
    sd_bus_message* call =
        session_.NewCallWithoutAutoStart(kBusService, kBusPath, kBusService, "GetAddress");
    if (call != nullptr) {
        Sd().sd_bus_call_async(session_.Bus(), &addressCall_, call, &AtspiBridge::OnAddress, this,
                               0);
    }
    Sd().sd_bus_message_unref(call);
}

int AtspiBridge::OnAddress(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(userdata);
    // Releasing the slot lets the next Follow(true) ask again when this reply brings no address.
    bridge.addressCall_ = Release(bridge.addressCall_);
    const char* address = nullptr;
    if (!Sd().sd_bus_message_is_method_error(reply, nullptr) &&
        Sd().sd_bus_message_read(reply, "s", &address) >= 0 && address != nullptr &&
        *address != '\0') {
        // An error or an empty address leaves the bridge off until the status turns on again.
        bridge.Connect(address);
    }
    return 1;
}

void AtspiBridge::Connect(const std::string& address) {
    // Every client of the accessibility bus may call the objects; sd-bus would otherwise wait for
    // the bus to tell each caller's credentials before it hands a call on. What a call asks is
    // checked by its answer.
    accessibility_ = BusConnection(address, BusConnection::Callers::Anyone);
    if (!accessibility_.Open()) return;
    // The windows' trees are filled in before the bus has greeted the program, so before the
    // registry embeds them.
    if (!inUse_) {
        // inUse_ is set here alone and is never cleared, so the windows are told only on the first
        // connection, and AccessibilityInUse stays true after a disconnect.
        inUse_ = true;
        for (const auto& [window, root] : tree_.Roots()) {
            queue_.Post(Message::For(window, MessageKind::AccessibilityStarted));
        }
    }
    // Every message of the bus comes here first: the greeting's end, and the calls of the standard
    // interfaces, checked before sd-bus answers them.
    if (Sd().sd_bus_add_filter(accessibility_.Bus(), &filter_, &AtspiBridge::OnAccessibilityMessage,
                               this) < 0) {
        // Without the filter the Connected signal would never attach the tree, so the connection
        // is dropped.
        accessibility_ = BusConnection();
    }
}

void AtspiBridge::Disconnect() {
    // Each step releases what may or may not be there, so this also runs from the destructor with
    // nothing open.
    keys_.ReleaseAll();
    tree_.Detach();
    filter_ = Release(filter_);
    embedCall_ = Release(embedCall_);
    accessibility_ = BusConnection();
}

int AtspiBridge::OnAccessibilityMessage(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(userdata);
    // The local Connected signal comes once the greeting has ended. Every other message goes to
    // RefuseMalformedCall, whose result is the filter's.
    if (Sd().sd_bus_message_is_signal(message, "org.freedesktop.DBus.Local", "Connected")) {
        // Greeted: the bus has given the unique name that the registry embeds.
        sd_bus* bus = bridge.accessibility_.Bus();
        const char* name = nullptr;
        Sd().sd_bus_get_unique_name(bus, &name);
        // A tree that cannot attach closes the connection at the end of Process, not inside this
        // filter.
        if (!bridge.tree_.Attach(bus, name)) {
            bridge.closeAccessibility_ = true;
            return 0;
        }
        sd_bus_message* call = nullptr;
        // Embed is sent to the registry's root path with the program's unique name and root path;
        // its reply names the desktop.
        if (Sd().sd_bus_message_new_method_call(bus, &call, "org.a11y.atspi.Registry",
                                                AtspiTree::kRootPath, "org.a11y.atspi.Socket",
                                                "Embed") >= 0 &&
            Sd().sd_bus_message_append(call, "(so)", name, AtspiTree::kRootPath) >= 0) {
            Sd().sd_bus_call_async(bus, &bridge.embedCall_, call, &AtspiBridge::OnEmbedded, &bridge,
                                   0);
        }
        Sd().sd_bus_message_unref(call);
        return 0;
    }
    return AtspiTree::RefuseMalformedCall(message);
}

int AtspiBridge::OnEmbedded(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(userdata);
    bridge.embedCall_ = Release(bridge.embedCall_);
    const char* name = nullptr;
    const char* path = nullptr;
    if (!Sd().sd_bus_message_is_method_error(reply, nullptr) &&
        Sd().sd_bus_message_read(reply, "(so)", &name, &path) >= 0) {
        // The desktop's name and path are given to the tree, and then the active window and its
        // focus are announced.
        bridge.tree_.SetDesktop(name, path);
        bridge.events_.AnnounceActiveWindow();
    }
    return 1;
}

void AtspiBridge::Relay(const KeyStroke& key, std::vector<Message> messages) {
    // Until the tree is attached, the key's messages are posted in their order, unchanged; after
    // that, keys_ reports them on the accessibility bus first.
    if (!tree_.Attached()) {
        for (const Message& m : messages) queue_.Post(m);
        return;
    }
    keys_.Report(accessibility_, key, std::move(messages));
}

}  // namespace spanly
