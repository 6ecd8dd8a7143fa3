/*
 * Report wraps each key's messages in a Held at the back of a queue and starts an asynchronous
 * NotifyListenersSync call with the Held as userdata. OnAnswer marks it answered and records
 * whether the registry consumed the key. PostAnswered releases from the front only, so an
 * unanswered key holds back every later one and keys reach the program in the order typed.
 * ReleaseAll and the destructor drop the pending calls.
 */
#include "platform/linux/atspi/AtspiKeyRelay.h"

#include <utility>

#include "platform/linux/atspi/BusConnection.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// How long a key waits for the registry before it goes to the program all the same.
constexpr std::uint64_t kAnswerTimeoutUsec = 1000000;
// The values of the event-type field, the first member of the reported struct.
constexpr std::uint32_t kKeyPressed = 0;
constexpr std::uint32_t kKeyReleased = 1;

}  // namespace

AtspiKeyRelay::~AtspiKeyRelay() {
    for (const auto& held : held_) Sd().sd_bus_slot_unref(held->Call);
}

void AtspiKeyRelay::Report(const BusConnection& bus, const KeyStroke& event,
                           std::vector<Message> messages) {
    auto held = std::make_unique<Held>();
    held->Relay = this;
    held->Messages = std::move(messages);
    sd_bus_message* call =
        bus.Open()
            ? bus.NewCallWithoutAutoStart(
                  "org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
                  "org.a11y.atspi.DeviceEventController", "NotifyListenersSync")
            : nullptr;
    const bool sent =
        call != nullptr &&
        Sd().sd_bus_message_append(call, "(uiiiisb)", event.Press ? kKeyPressed : kKeyReleased,
                                   static_cast<std::int32_t>(event.Keysym), event.Keycode,
                                   static_cast<std::int32_t>(event.State),
                                   static_cast<std::int32_t>(event.Time), event.Text.c_str(),
                                   static_cast<int>(event.IsText)) >= 0 &&
        Sd().sd_bus_call_async(bus.Bus(), &held->Call, call, &AtspiKeyRelay::OnAnswer, held.get(),
                               kAnswerTimeoutUsec) >= 0;
    // The asynchronous call keeps its own reference to the message, so ours is dropped here
    // whether or not it was sent.
    Sd().sd_bus_message_unref(call);
    // An unsent report counts as answered and not consumed, so its messages go out as soon as
    // every key before it has.
    if (!sent) held->Answered = true;
    held_.push_back(std::move(held));
    PostAnswered();
}

int AtspiKeyRelay::OnAnswer(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    Held& held = *static_cast<Held*>(userdata);
    held.Answered = true;
    held.Call = Sd().sd_bus_slot_unref(held.Call);
    int consumed = 0;
    // An error reply, a timeout after kAnswerTimeoutUsec included, leaves Consumed false, so the
    // key still reaches the program.
    if (!Sd().sd_bus_message_is_method_error(reply, nullptr) &&
        Sd().sd_bus_message_read(reply, "b", &consumed) >= 0) {
        held.Consumed = consumed != 0;
    }
    held.Relay->PostAnswered();
    return 1;
}

void AtspiKeyRelay::PostAnswered() {
    while (!held_.empty() && held_.front()->Answered) {
        if (!held_.front()->Consumed) {
            for (const Message& m : held_.front()->Messages) queue_.Post(m);
        }
        held_.pop_front();
    }
}

void AtspiKeyRelay::ReleaseAll() {
    for (auto& held : held_) {
        held->Call = Sd().sd_bus_slot_unref(held->Call);
        held->Answered = true;
    }
    PostAnswered();
}

}  // namespace spanly
