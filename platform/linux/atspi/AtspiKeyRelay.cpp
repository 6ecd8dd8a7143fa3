#include "platform/x11/atspi/AtspiKeyRelay.h"

#include <utility>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Text.h"
#include "platform/x11/atspi/BusConnection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// How long a key waits for the registry before it goes to the program all the same.
constexpr std::uint64_t kAnswerTimeoutUsec = 1000000;
constexpr std::uint32_t kKeyPressed = 0;
constexpr std::uint32_t kKeyReleased = 1;

// The key's name as the desktop's toolkits spell it in their key events: X names the page keys
// by older aliases (Prior, Next) that a screen reader does not take for those keys.
const char* KeyName(KeySym keysym) {
    switch (keysym) {
        case XK_Prior:
            return "Page_Up";
        case XK_Next:
            return "Page_Down";
        case XK_KP_Prior:
            return "KP_Page_Up";
        default:
            return XKeysymToString(keysym);
    }
}

}  // namespace

AtspiKeyEvent AtspiKeyEvent::Of(XEvent& event) {
    XKeyEvent& e = event.xkey;
    AtspiKeyEvent result;
    result.Press = e.type == KeyPress;
    result.Keycode = static_cast<int>(e.keycode);
    result.State = e.state;
    result.Time = static_cast<std::uint32_t>(e.time);
    char buffer[32];
    KeySym keysym = 0;
    const int length = XLookupString(&e, buffer, static_cast<int>(sizeof buffer), &keysym, nullptr);
    result.Keysym = static_cast<std::uint32_t>(keysym);
    // A printable character is the key's text, as screen readers echo it; any other key goes by
    // its name (Left, Home, Tab).
    const unsigned char first = length > 0 ? static_cast<unsigned char>(buffer[0]) : 0;
    if (length > 0 && first > ' ' && first != 0x7f) {
        result.Text = Latin1ToUtf8(std::string_view(buffer, static_cast<std::size_t>(length)));
        result.IsText = true;
    } else if (const char* name = KeyName(keysym)) {
        result.Text = name;
    }
    return result;
}

AtspiKeyRelay::~AtspiKeyRelay() {
    for (const auto& held : held_) Sd().sd_bus_slot_unref(held->Call);
}

void AtspiKeyRelay::Report(const BusConnection& bus, const AtspiKeyEvent& event,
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
    Sd().sd_bus_message_unref(call);
    if (!sent) held->Answered = true;
    held_.push_back(std::move(held));
    PostAnswered();
}

int AtspiKeyRelay::OnAnswer(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    Held& held = *static_cast<Held*>(userdata);
    held.Answered = true;
    held.Call = Sd().sd_bus_slot_unref(held.Call);
    int consumed = 0;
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
            for (const Message& m : held_.front()->Messages) x_.PostInput(m);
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
