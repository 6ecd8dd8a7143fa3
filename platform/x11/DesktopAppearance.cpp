#include "platform/x11/DesktopAppearance.h"

#include <array>
#include <string_view>

#include "platform/x11/dbus/BusReader.h"

namespace spanly {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";

struct Setting {
    const char* Space;
    const char* Key;
};

// What is read and followed: the colour scheme (1 prefers dark), GNOME's high contrast (a
// boolean), and the contrast that later portals give (1 asks for higher contrast; the portal
// says it has none where it does not know it).
constexpr std::array<Setting, 3> kSettingsRead = {{
    {"org.freedesktop.appearance", "color-scheme"},
    {"org.gnome.desktop.a11y.interface", "high-contrast"},
    {"org.freedesktop.appearance", "contrast"},
}};

// A variant's value when it is a number or a boolean; a portal of version 1.16 and before
// answers Read with the value in a second variant.
std::optional<std::uint32_t> NumberIn(BusReader& r) {
    std::string_view signature = r.Signature();
    while (signature == "v" && r.Ok) signature = r.Signature();
    if (signature != "u" && signature != "b") return std::nullopt;
    const std::uint32_t value = r.U32();
    if (!r.Ok) return std::nullopt;
    return value;
}

}  // namespace

DesktopAppearance::DesktopAppearance(const std::string& sessionBus) : sender_(kPortal) {
    if (sessionBus.empty()) return;
    wire_.emplace(BusWire::Connect(sessionBus), static_cast<BusWire::Reader&>(*this));
    if (!wire_->Failed()) Ask(*wire_);
}

DesktopAppearance::DesktopAppearance(BusCalls& calls) : sender_(kPortal) { Ask(calls); }

void DesktopAppearance::Ask(BusCalls& calls) {
    // The portal's name followed and asked before its signals' matches, as ServiceSender says;
    // one match for each setting, so that no other change of the desktop's settings wakes us.
    const auto toBus = [&calls](std::string_view member, std::string_view argument) {
        return calls.Call(ServiceSender::kBus, "/org/freedesktop/DBus", ServiceSender::kBus, member,
                          {argument});
    };
    toBus("AddMatch", sender_.OwnerChangedRule());
    ownerSerial_ = toBus("GetNameOwner", kPortal);
    for (const Setting& setting : kSettingsRead) {
        toBus("AddMatch", std::string("type='signal',sender='") + kPortal + "',path='" + kPath +
                              "',interface='" + kSettings + "',member='SettingChanged',arg0='" +
                              setting.Space + "',arg1='" + setting.Key + "'");
    }
    // The portal may start on this first question, as it does for any program's.
    for (const Setting& setting : kSettingsRead) {
        readSerials_.push_back(
            calls.Call(kPortal, kPath, kSettings, "Read", {setting.Space, setting.Key}));
    }
}

bool DesktopAppearance::Process() {
    if (!Listening()) return false;
    const ColorScheme before = Scheme();
    wire_->Process();
    if (noPortal_) wire_.reset();
    return Scheme() != before;
}

ColorScheme DesktopAppearance::Scheme() const {
    if (highContrast_ || higherContrast_) return ColorScheme::HighContrast;
    return colorScheme_ == 1 ? ColorScheme::Dark : ColorScheme::Classic;
}

void DesktopAppearance::Take(std::string_view space, std::string_view key, std::uint32_t value) {
    if (space == kSettingsRead[0].Space && key == kSettingsRead[0].Key) colorScheme_ = value;
    if (space == kSettingsRead[1].Space && key == kSettingsRead[1].Key) highContrast_ = value != 0;
    if (space == kSettingsRead[2].Space && key == kSettingsRead[2].Key)
        higherContrast_ = value == 1;
}

bool DesktopAppearance::Read(const BusMessage& message) {
    const bool returned = message.Type == BusMessage::kMethodReturn;
    if (bool understood = true; sender_.Follow(message, ownerSerial_, understood)) {
        return understood;
    }
    // Each reply by the serial of its own question: the bus client's other users may have
    // called between them. A reply to any other serial is none of ours.
    for (std::size_t i = 0; i < readSerials_.size(); ++i) {
        if (!message.IsReplyTo(readSerials_[i])) continue;
        // An error says the portal does not have the setting, or that there is no portal: the
        // setting stays as it is.
        if (message.ErrorName == "org.freedesktop.DBus.Error.ServiceUnknown") noPortal_ = true;
        BusReader r{message.Body};
        if (returned) {
            if (const std::optional<std::uint32_t> value = NumberIn(r)) {
                Take(kSettingsRead[i].Space, kSettingsRead[i].Key, *value);
            }
        }
        return true;
    }
    if (message.IsSignal(kSettings, "SettingChanged") && message.Path == kPath &&
        sender_.Believes(message.Sender)) {
        BusReader r{message.Body};
        const std::string_view space = r.String();
        const std::string_view key = r.String();
        if (const std::optional<std::uint32_t> value = NumberIn(r); value && r.Ok) {
            Take(space, key, *value);
        }
    }
    return true;
}

}  // namespace spanly
