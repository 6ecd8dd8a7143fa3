// The desktop's appearance as the portal tells it: which reply sets which setting (by the serial
// of the call it answers, however the serials run), the values as portals of every version give
// them, the signals of a change believed from the portal's owner alone, and the whole talk over a
// real socket as the session bus and the portal hold it.
#include "platform/x11/DesktopAppearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "BusBytes.h"
#include "BusPeer.h"
#include "platform/x11/dbus/BusCalls.h"

namespace spanly {

// The scheme by its name in a failure's message.
void PrintTo(ColorScheme scheme, std::ostream* out) {
    static const char* const kNames[] = {"classic", "dark", "high contrast"};
    *out << kNames[static_cast<int>(scheme)];
}

namespace {

constexpr const char* kBus = "org.freedesktop.DBus";
constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kOwner = ":1.7";
constexpr const char* kScheme = "org.freedesktop.appearance";
constexpr const char* kGnome = "org.gnome.desktop.a11y.interface";

// Sends nothing: keeps each call, and gives it a serial that is the step past the one before, as
// a client does whose other users call between the appearance's calls.
class Calls final : public BusCalls {
  public:
    struct Made {
        std::uint32_t Serial;
        std::string Member;
        std::vector<std::string> Arguments;
    };

    explicit Calls(std::uint32_t step) : step_(step) {}

    std::uint32_t Call(std::string_view, std::string_view, std::string_view,
                       std::string_view member, std::initializer_list<std::string_view> arguments,
                       bool) override {
        serial_ += step_;
        made.push_back({serial_, std::string(member), {arguments.begin(), arguments.end()}});
        return serial_;
    }

    // The serial of the first call of the member whose arguments start with these.
    std::uint32_t SerialOf(const std::string& member,
                           const std::vector<std::string>& arguments) const {
        for (const Made& m : made) {
            if (m.Member == member && arguments.size() <= m.Arguments.size() &&
                std::equal(arguments.begin(), arguments.end(), m.Arguments.begin())) {
                return m.Serial;
            }
        }
        ADD_FAILURE() << "no call of " << member;
        return 0;
    }

    std::vector<Made> made;

  private:
    std::uint32_t step_;
    std::uint32_t serial_ = 0;
};

// Hands the appearance one message with the body.
bool Hand(DesktopAppearance& appearance, BusMessage message, const std::string& body) {
    message.Body = body;
    return appearance.Read(message);
}

// A setting's value in its variant as the portal sends it: in one, or in two as portals of
// version 1.16 and before answer Read; a number of the type, or one written as text ("s"); or
// cut short after its type.
struct Variant {
    std::string Types;  // the variants' types from the outside in, the last the value's own
    std::uint32_t Number;
    bool Cut;
};
Variant Once(const char* type, std::uint32_t number) { return {type, number, false}; }
Variant Twice(const char* type, std::uint32_t number) {
    return {std::string("v") + type, number, false};
}
Variant AsText(std::uint32_t number) { return {"s", number, false}; }
Variant CutShort(const char* type) { return {type, 0, true}; }

// The value written where it stands in the body, since its parts align from the body's start.
BusBytes& Put(BusBytes& body, const Variant& value) {
    for (const char type : value.Types) body.Signature(std::string(1, type));
    if (value.Cut) return body;
    return value.Types.back() == 's' ? body.String(std::to_string(value.Number))
                                     : body.U32(value.Number);
}

bool Reply(DesktopAppearance& appearance, std::uint32_t serial, const Variant& value) {
    BusBytes body;
    return Hand(appearance, BusBytes::Reply(serial, kOwner), Put(body, value).Bytes());
}

bool Changed(DesktopAppearance& appearance, const char* sender, const char* space, const char* key,
             const Variant& value, const char* path = kPath) {
    BusBytes body;
    body.String(space).String(key);
    return Hand(appearance, BusBytes::Signal(path, kSettings, "SettingChanged", sender),
                Put(body, value).Bytes());
}

// The bus's answer to the question of the portal's owner.
void Owner(DesktopAppearance& appearance, const Calls& calls, const char* owner) {
    ASSERT_TRUE(Hand(appearance, BusBytes::Reply(calls.SerialOf("GetNameOwner", {kPortal}), kBus),
                     BusBytes().String(owner).Bytes()));
}

struct ValueCase {
    const char* Name;
    const char* Space;
    const char* Key;
    Variant Value;
    ColorScheme Scheme;
};

// The values of every setting read and followed, and what each makes the scheme.
std::vector<ValueCase> Values() {
    return {
        {"prefers dark", kScheme, "color-scheme", Once("u", 1), ColorScheme::Dark},
        {"prefers dark, twice wrapped", kScheme, "color-scheme", Twice("u", 1), ColorScheme::Dark},
        {"prefers light", kScheme, "color-scheme", Once("u", 2), ColorScheme::Classic},
        {"no preference", kScheme, "color-scheme", Twice("u", 0), ColorScheme::Classic},
        {"a scheme as text", kScheme, "color-scheme", AsText(1), ColorScheme::Classic},
        {"a scheme as a signed number", kScheme, "color-scheme", Once("i", 1),
         ColorScheme::Classic},
        {"a scheme cut short", kScheme, "color-scheme", CutShort("u"), ColorScheme::Classic},
        {"high contrast on", kGnome, "high-contrast", Once("b", 1), ColorScheme::HighContrast},
        {"high contrast on, twice wrapped", kGnome, "high-contrast", Twice("b", 1),
         ColorScheme::HighContrast},
        {"high contrast off", kGnome, "high-contrast", Twice("b", 0), ColorScheme::Classic},
        {"high contrast as text", kGnome, "high-contrast", AsText(1), ColorScheme::Classic},
        {"higher contrast", kScheme, "contrast", Once("u", 1), ColorScheme::HighContrast},
        {"higher contrast, twice wrapped", kScheme, "contrast", Twice("u", 1),
         ColorScheme::HighContrast},
        {"no contrast asked", kScheme, "contrast", Twice("u", 0), ColorScheme::Classic},
        {"a contrast it does not know", kScheme, "contrast", Once("u", 2), ColorScheme::Classic},
    };
}

// Serials one after another, and with another call (one, or four) between each two.
constexpr std::uint32_t kSteps[] = {1, 2, 5};

TEST(DesktopAppearance, AsksTheOwnerFirstThenMatchesThenEachSetting) {
    Calls calls(1);
    DesktopAppearance appearance(calls);
    std::vector<std::string> asked;
    for (const Calls::Made& m : calls.made) {
        asked.push_back(m.Member + (m.Member == "AddMatch" ? "" : " " + m.Arguments.back()));
    }
    const std::vector<std::string> expected = {
        "AddMatch",           "GetNameOwner org.freedesktop.portal.Desktop",
        "AddMatch",           "AddMatch",
        "AddMatch",           "Read color-scheme",
        "Read high-contrast", "Read contrast",
    };
    EXPECT_EQ(asked, expected);
    EXPECT_NE(calls.made[0].Arguments[0].find("member='NameOwnerChanged'"), std::string::npos);
    EXPECT_NE(calls.made[2].Arguments[0].find("arg1='color-scheme'"), std::string::npos);
    EXPECT_FALSE(appearance.Listening()) << "it has no connection of its own";
}

TEST(DesktopAppearance, EachReplySetsTheSettingItsCallAsked) {
    for (const std::uint32_t step : kSteps) {
        for (const ValueCase& c : Values()) {
            Calls calls(step);
            DesktopAppearance appearance(calls);
            EXPECT_TRUE(Reply(appearance, calls.SerialOf("Read", {c.Space, c.Key}), c.Value));
            EXPECT_EQ(appearance.Scheme(), c.Scheme) << c.Name << ", serials " << step << " apart";
        }
    }
}

TEST(DesktopAppearance, RepliesInAnyOrderEachToItsOwnSetting) {
    // The scheme's preference and two contrasts, each answered differently, so that a reply
    // taken for another setting shows.
    const Variant dark = Once("u", 1);
    const Variant lowContrast = Twice("b", 0);
    const Variant higherContrast = Twice("u", 1);
    for (const std::uint32_t step : kSteps) {
        for (const bool reversed : {false, true}) {
            Calls calls(step);
            DesktopAppearance appearance(calls);
            const std::uint32_t scheme = calls.SerialOf("Read", {kScheme, "color-scheme"});
            const std::uint32_t gnome = calls.SerialOf("Read", {kGnome, "high-contrast"});
            const std::uint32_t contrast = calls.SerialOf("Read", {kScheme, "contrast"});
            if (reversed) {
                Reply(appearance, contrast, higherContrast);
                Reply(appearance, gnome, lowContrast);
                Reply(appearance, scheme, Once("u", 0));
            } else {
                Reply(appearance, scheme, dark);
                Reply(appearance, gnome, lowContrast);
                Reply(appearance, contrast, Twice("u", 0));
            }
            EXPECT_EQ(appearance.Scheme(), reversed ? ColorScheme::HighContrast : ColorScheme::Dark)
                << (reversed ? "last asked first" : "in order") << ", serials " << step << " apart";
        }
    }
}

TEST(DesktopAppearance, IgnoresRepliesToCallsThatAskedNoSetting) {
    for (const std::uint32_t step : kSteps) {
        const Calls asked = [step] {
            Calls calls(step);
            DesktopAppearance appearance(calls);
            return calls;
        }();
        const std::uint32_t owner = asked.SerialOf("GetNameOwner", {kPortal});
        // The matches' serials, those between the calls', and those past the last.
        for (std::uint32_t serial = 1; serial <= asked.made.back().Serial + 2; ++serial) {
            const bool read = std::any_of(asked.made.begin(), asked.made.end(), [&](const auto& m) {
                return m.Serial == serial && m.Member == "Read";
            });
            if (read || serial == owner) continue;
            Calls calls(step);
            DesktopAppearance appearance(calls);
            // A number that any of the settings would take for a change.
            EXPECT_TRUE(Reply(appearance, serial, Once("u", 1)));
            EXPECT_TRUE(Reply(appearance, serial, Twice("b", 1)));
            EXPECT_EQ(appearance.Scheme(), ColorScheme::Classic)
                << "a reply to " << serial << ", serials " << step << " apart";
        }
    }
}

TEST(DesktopAppearance, FollowsEachSettingsChangeFromThePortalsOwner) {
    for (const ValueCase& c : Values()) {
        Calls calls(1);
        DesktopAppearance appearance(calls);
        Owner(appearance, calls, kOwner);
        EXPECT_TRUE(Changed(appearance, kOwner, c.Space, c.Key, c.Value));
        EXPECT_EQ(appearance.Scheme(), c.Scheme) << c.Name;
    }
}

TEST(DesktopAppearance, IgnoresAChangeFromAnyoneButThePortalsOwner) {
    struct Case {
        const char* Name;
        const char* Owner;  // as the bus answers, empty when the portal has none yet
        const char* Sender;
        const char* Path;
    };
    const Case cases[] = {
        {"another client", kOwner, ":1.9", kPath},
        {"the portal's own name, which no sender has", kOwner, kPortal, kPath},
        {"the bus", kOwner, kBus, kPath},
        {"the owner, of another object", kOwner, kOwner, "/org/freedesktop/portal/other"},
        {"before the owner is known", "", kOwner, kPath},
    };
    for (const Case& c : cases) {
        Calls calls(1);
        DesktopAppearance appearance(calls);
        if (*c.Owner != '\0') Owner(appearance, calls, c.Owner);
        EXPECT_TRUE(Changed(appearance, c.Sender, kScheme, "color-scheme", Once("u", 1), c.Path));
        EXPECT_EQ(appearance.Scheme(), ColorScheme::Classic) << c.Name;
    }
}

TEST(DesktopAppearance, BelievesTheOwnerTheBusNamesAfterARestart) {
    Calls calls(1);
    DesktopAppearance appearance(calls);
    Owner(appearance, calls, kOwner);
    const auto ownerChanged = [&](const char* sender, const char* newOwner) {
        return Hand(appearance,
                    BusBytes::Signal("/org/freedesktop/DBus", kBus, "NameOwnerChanged", sender),
                    BusBytes().String(kPortal).String(kOwner).String(newOwner).Bytes());
    };
    // Another client says it owns the portal's name: not believed.
    EXPECT_TRUE(ownerChanged(":1.9", ":1.9"));
    Changed(appearance, ":1.9", kScheme, "color-scheme", Once("u", 1));
    EXPECT_EQ(appearance.Scheme(), ColorScheme::Classic);
    // The bus says the portal started again under a new name: the old one is no longer believed.
    EXPECT_TRUE(ownerChanged(kBus, ":1.8"));
    Changed(appearance, kOwner, kScheme, "color-scheme", Once("u", 1));
    EXPECT_EQ(appearance.Scheme(), ColorScheme::Classic);
    Changed(appearance, ":1.8", kScheme, "color-scheme", Once("u", 1));
    EXPECT_EQ(appearance.Scheme(), ColorScheme::Dark);
}

TEST(DesktopAppearance, SaysWhichMessagesItCannotRead) {
    Calls calls(1);
    DesktopAppearance appearance(calls);
    const std::uint32_t owner = calls.SerialOf("GetNameOwner", {kPortal});
    EXPECT_FALSE(Hand(appearance, BusBytes::Reply(owner, kBus), ""))
        << "an owner's answer without the owner";
    EXPECT_TRUE(Hand(appearance,
                     BusBytes::Reply(owner, kBus, "org.freedesktop.DBus.Error.NameHasNoOwner"), ""))
        << "no owner yet";
    EXPECT_TRUE(Hand(appearance, BusBytes::Signal(kPath, kSettings, "SettingChanged", kOwner),
                     BusBytes().String(kScheme).Bytes()))
        << "a change cut short is let by";
}

// The talk over a socket, as the session bus holds it: the questions as they were written, the
// answers by the serials read from them.
class DesktopAppearanceOnBus : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(peer.Accept());
        appearance.Process();
        peer.Say("OK 0123456789abcdef\r\n");
        appearance.Process();
        calls = peer.Calls();
        ASSERT_EQ(calls.size(), 9u) << "the greeting and the appearance's eight";
    }
    std::uint32_t SerialOf(const std::string& member, const std::string& last) const {
        for (const BusPeer::Call& call : calls) {
            if (call.Member == member && call.Arguments.back() == last) return call.Serial;
        }
        ADD_FAILURE() << "no call of " << member << " " << last;
        return 0;
    }
    void Say(BusMessage message, const char* signature, const std::string& body) {
        message.Body = body;
        peer.Say(BusBytes::Message(message, ++said, signature));
    }
    void Answer(std::uint32_t serial, const char* signature, const std::string& body,
                const char* error = "") {
        Say(BusBytes::Reply(serial, kBus, error), signature, body);
    }

    BusPeer peer;
    DesktopAppearance appearance{peer.Address()};
    std::vector<BusPeer::Call> calls;
    std::uint32_t said = 0;
};

TEST_F(DesktopAppearanceOnBus, ReadsTheSettingsAndFollowsTheirChanges) {
    for (const BusPeer::Call& call : calls) {
        EXPECT_EQ(call.Destination, call.Member == "Read" ? kPortal : kBus) << call.Member;
        EXPECT_EQ(call.Flags, 0) << "the portal may start on the question";
    }
    Answer(calls[0].Serial, "s", BusBytes().String(":1.3").Bytes());  // the greeting
    Answer(SerialOf("GetNameOwner", kPortal), "s", BusBytes().String(kOwner).Bytes());
    BusBytes noContrast;
    Answer(SerialOf("Read", "contrast"), "v", Put(noContrast, Twice("u", 0)).Bytes());
    BusBytes dark;
    Answer(SerialOf("Read", "color-scheme"), "v", Put(dark, Twice("u", 1)).Bytes());
    EXPECT_TRUE(appearance.Process());
    EXPECT_EQ(appearance.Scheme(), ColorScheme::Dark);
    Answer(SerialOf("Read", "high-contrast"), "", "", "org.freedesktop.portal.Error.NotFound");
    EXPECT_FALSE(appearance.Process()) << "a setting the portal does not have stays as it was";

    BusBytes higher;
    higher.String(kScheme).String("contrast");
    Say(BusBytes::Signal(kPath, kSettings, "SettingChanged", kOwner), "ssv",
        Put(higher, Once("u", 1)).Bytes());
    EXPECT_TRUE(appearance.Process());
    EXPECT_EQ(appearance.Scheme(), ColorScheme::HighContrast);
    EXPECT_FALSE(appearance.Process()) << "nothing new";
    EXPECT_TRUE(appearance.Listening());
}

TEST_F(DesktopAppearanceOnBus, ClosesItsConnectionOnASessionWithoutAPortal) {
    Answer(SerialOf("GetNameOwner", kPortal), "s", BusBytes().String("no owner").Bytes(),
           "org.freedesktop.DBus.Error.NameHasNoOwner");
    for (const char* key : {"color-scheme", "high-contrast", "contrast"}) {
        Answer(SerialOf("Read", key), "s", BusBytes().String("no portal").Bytes(),
               "org.freedesktop.DBus.Error.ServiceUnknown");
    }
    EXPECT_FALSE(appearance.Process());
    EXPECT_FALSE(appearance.Listening());
    EXPECT_EQ(appearance.Scheme(), ColorScheme::Classic);
}

}  // namespace
}  // namespace spanly
