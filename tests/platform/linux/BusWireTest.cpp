// The small bus client against a peer that plays the bus over a real local socket: the addresses
// it connects to, its greeting, the calls as it writes them, the messages it hands on however the
// bytes are cut, and the failure (never a crash, never a read past the data) for what no bus
// should say.
#include "platform/x11/dbus/BusWire.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "BusBytes.h"
#include "BusPeer.h"

namespace spanly {
namespace {

// Keeps a copy of each message it is handed, since the message's texts end with the handler,
// and takes or refuses them as told.
class Inbox final : public BusWire::Reader {
  public:
    // Owned copies of a message's parts; the defaulted == lets a whole conversation be compared in
    // one check.
    struct Got {
        char Type = 0;
        std::uint32_t ReplySerial = 0;
        std::string Path;
        std::string Interface;
        std::string Member;
        std::string Sender;
        std::string ErrorName;
        std::string Body;
        bool operator==(const Got&) const = default;
    };

    bool Read(const BusMessage& m) override {
        got.push_back({m.Type, m.ReplySerial, std::string(m.Path), std::string(m.Interface),
                       std::string(m.Member), std::string(m.Sender), std::string(m.ErrorName),
                       std::string(m.Body)});
        // False tells the wire that the message could not be read; the failure cases expect the
        // wire to fail then.
        return understands;
    }

    std::vector<Got> got;
    bool understands = true;
};

// A wire connected to the peer, which has taken it.
class BusWireTest : public ::testing::Test {
  protected:
    // The wire has already connected while the members were built, so a client is waiting to be
    // accepted.
    void SetUp() override { ASSERT_TRUE(peer.Accept()); }
    // The first Process writes the greeting. The bus's OK then lets the second Process go on past
    // authentication.
    void Authenticate() {
        wire.Process();
        peer.Say("OK 0123456789abcdef\r\n");
        wire.Process();
    }

    BusPeer peer;
    Inbox inbox;
    // Declared after peer, so the peer already listens when Connect runs.
    BusWire wire{BusWire::Connect(peer.Address()), inbox};
};

// Each search resumes after the inserted text, so a replacement that contains what is never
// replaced again.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

TEST(BusWireConnect, ConnectsToTheFirstEntrysLocalSocket) {
    using Where = BusPeer::Where;
    struct Case {
        const char* Name;
        Where Listens;
        const char* Address;  // NAME stands for the peer's name, ESCAPED for it in %XX escapes
        bool Connects;
    };
    const Case cases[] = {
        {"an abstract name", Where::Abstract, "unix:abstract=NAME", true},
        {"a name and the bus's guid", Where::Abstract, "unix:abstract=NAME,guid=00ff", true},
        {"the guid first", Where::Abstract, "unix:guid=00ff,abstract=NAME", true},
        {"a path", Where::Path, "unix:path=NAME", true},
        {"a path in escapes", Where::Path, "unix:path=ESCAPED", true},
        {"a name in escapes", Where::Abstract, "unix:abstract=ESCAPED", true},
        {"the first of two entries", Where::Abstract, "unix:abstract=NAME;tcp:host=localhost",
         true},
        {"a name nobody listens on", Where::Abstract, "unix:abstract=NAME-other", false},
        {"a path that is a name", Where::Abstract, "unix:path=NAME", false},
        {"an escape cut short", Where::Abstract, "unix:abstract=NAME%2", false},
        {"an escape of no digits", Where::Abstract, "unix:abstract=NAME%zz", false},
        {"an empty name", Where::Abstract, "unix:abstract=", false},
        {"no socket named", Where::Abstract, "unix:guid=00ff", false},
        {"not a local socket", Where::Abstract, "tcp:host=localhost,port=1", false},
        {"nothing", Where::Abstract, "", false},
    };
    for (const Case& c : cases) {
        BusPeer peer(c.Listens);
        std::string escaped;
        // '/' is escaped in lower-case hex and '-' in upper-case, so the client must decode both
        // cases.
        for (const char ch : peer.Name()) {
            escaped += ch == '/'   ? std::string("%2f")
                       : ch == '-' ? std::string("%2D")
                                   : std::string(1, ch);
        }
        // For example, unix:abstract=NAME-other becomes the peer's own name with -other added,
        // which nobody listens on.
        const std::string address =
            Replaced(Replaced(c.Address, "ESCAPED", escaped), "NAME", peer.Name());
        // A negative value means no connection was made.
        const int fd = BusWire::Connect(address);
        EXPECT_EQ(fd >= 0, c.Connects) << c.Name << ": " << address;
        if (fd >= 0) close(fd);
    }
    // A name longer than a socket holds is refused, with nothing written past its room.
    EXPECT_LT(BusWire::Connect("unix:abstract=" + std::string(200, 'n')), 0);
    EXPECT_LT(BusWire::Connect("unix:path=" + std::string(200, 'n')), 0);
}

TEST_F(BusWireTest, AuthenticatesThenGreetsAndWritesTheCallsThatWaited) {
    // A call made before authentication is held back; the check below finds none of it written
    // yet.
    const std::uint32_t early =
        wire.Call("org.example.Early", "/early", "org.example.Early", "Wait", {"one"});
    wire.Process();
    std::string hex;
    // EXTERNAL sends the user id's decimal text, each digit as two hex digits of its character:
    // uid 1000 gives 31303030.
    for (const char digit : std::to_string(getuid())) {
        static const char* const kHex = "0123456789abcdef";
        hex += kHex[static_cast<unsigned char>(digit) >> 4];
        hex += kHex[static_cast<unsigned char>(digit) & 0xf];
    }
    // The greeting opens with a single zero byte before the AUTH line.
    const std::string greeting = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
    EXPECT_EQ(peer.Heard(), greeting) << "nothing but the authentication before the bus's OK";

    peer.Say("OK 0123456789abcdef\r\n");
    wire.Process();
    const std::uint32_t late = wire.Call("org.example.Late", "/late", "org.example.Late", "Go", {});
    wire.Process();
    // BEGIN follows the greeting directly, before any message.
    EXPECT_EQ(peer.Heard().substr(0, greeting.size() + 7), greeting + "BEGIN\r\n");
    const std::vector<BusPeer::Call> calls = peer.Calls();
    // Hello, which the wire sends first on its own, then the call that waited, then the one made
    // after.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Member, "Hello");
    EXPECT_EQ(calls[0].Destination, "org.freedesktop.DBus");
    EXPECT_EQ(calls[1].Member, "Wait");
    EXPECT_EQ(calls[1].Serial, early);
    EXPECT_EQ(calls[2].Member, "Go");
    EXPECT_EQ(calls[2].Serial, late);
    EXPECT_NE(calls[0].Serial, 0u);
    EXPECT_NE(early, calls[0].Serial);
    EXPECT_NE(late, early);
    EXPECT_FALSE(wire.Failed());
}

TEST_F(BusWireTest, WritesEachCallsHeaderAndStrings) {
    constexpr const char* kService = "org.example.Service";
    constexpr const char* kObject = "/org/example/object";
    constexpr const char* kInterface = "org.example.Interface";
    Authenticate();
    // Calls parses again from BEGIN each time, so Hello is still counted below as the first call.
    peer.Calls();  // the greeting
    // Three hundred bytes, so a string length needs more than its lowest byte.
    const std::string longOne(300, 'x');
    const std::uint32_t serials[] = {
        wire.Call(kService, kObject, kInterface, "None", {}),
        wire.Call(kService, kObject, kInterface, "One", {"org.example.Name"}),
        wire.Call(kService, kObject, kInterface, "TwoOneEmpty", {"org.example.space", ""}),
        wire.Call(kService, kObject, kInterface, "Long", {longOne}),
        wire.Call(kService, kObject, kInterface, "NoStart", {"a", "bc", "def"}, true),
    };
    struct Written {
        const char* Member;
        std::vector<std::string> Arguments;
        const char* Signature;
        std::uint8_t Flags;  // 2: the bus is not to start the service for it
    };
    const Written written[] = {
        {"None", {}, "", 0},
        {"One", {"org.example.Name"}, "s", 0},
        {"TwoOneEmpty", {"org.example.space", ""}, "ss", 0},
        {"Long", {longOne}, "s", 0},
        {"NoStart", {"a", "bc", "def"}, "sss", 2},
    };
    wire.Process();
    const std::vector<BusPeer::Call> calls = peer.Calls();
    ASSERT_EQ(calls.size(), std::size(written) + 1);
    for (std::size_t i = 0; i < std::size(written); ++i) {
        const Written& w = written[i];
        const BusPeer::Call& call = calls[i + 1];
        EXPECT_EQ(call.Serial, serials[i]) << w.Member;
        EXPECT_EQ(call.Flags, w.Flags) << w.Member;
        EXPECT_EQ(call.Destination, kService) << w.Member;
        EXPECT_EQ(call.Path, kObject) << w.Member;
        EXPECT_EQ(call.Interface, kInterface) << w.Member;
        EXPECT_EQ(call.Member, w.Member);
        EXPECT_EQ(call.Signature, w.Signature) << w.Member;
        EXPECT_EQ(call.Arguments, w.Arguments) << w.Member;
    }
    // Every message of the client is little-endian, a method call, of the first version.
    const std::string& heard = peer.Heard();
    // Hello, the client's first message, begins just after the seven bytes of BEGIN\r\n.
    const std::size_t hello = heard.find("BEGIN\r\n") + 7;
    EXPECT_EQ(heard.substr(hello, 2), "l\x01");
    // Byte 2 is the flags and is not checked; byte 3 is the version.
    EXPECT_EQ(heard[hello + 3], '\x01');
}

// What a bus says: a reply, an error and a signal, each of the header fields the readers look at.
std::vector<Inbox::Got> Conversation() {
    // The reply answers serial 2 and the error serial 3. The signal's body is two strings, then a
    // variant written as its signature u and the number 7.
    return {
        {BusMessage::kMethodReturn, 2, "", "", "", ":1.4", "", BusBytes().String(":1.4").Bytes()},
        {BusMessage::kError, 3, "", "", "", "org.freedesktop.DBus",
         "org.freedesktop.DBus.Error.NameHasNoOwner", BusBytes().String("no owner").Bytes()},
        {BusMessage::kSignal, 0, "/org/example/object", "org.example.Interface", "Changed", ":1.9",
         "", BusBytes().String("space").String("key").Signature("u").U32(7).Bytes()},
    };
}

std::string Said(const std::vector<Inbox::Got>& messages) {
    std::string bytes;
    // Serials start at 101, one more for each message.
    std::uint32_t serial = 100;
    for (const Inbox::Got& got : messages) {
        BusMessage m = got.Type == BusMessage::kSignal
                           ? BusBytes::Signal(got.Path, got.Interface, got.Member, got.Sender)
                           : BusBytes::Reply(got.ReplySerial, got.Sender, got.ErrorName);
        m.Body = got.Body;
        // Replies and errors carry one string in their body, and signals carry "ssv".
        bytes += BusBytes::Message(m, ++serial, got.Type == BusMessage::kSignal ? "ssv" : "s");
    }
    return bytes;
}

TEST(BusWireRead, HandsOnEveryMessageHoweverTheBytesAreCut) {
    const std::vector<Inbox::Got> said = Conversation();
    const std::string bytes = "OK 0123456789abcdef\r\n" + Said(said);
    // Pieces of 1, 2, 3, 7 and 16 bytes cut the OK line, the fixed start and the fields at many
    // points; the last size sends everything at once.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                    std::size_t{16}, bytes.size()}) {
        BusPeer peer;
        Inbox inbox;
        BusWire wire(BusWire::Connect(peer.Address()), inbox);
        ASSERT_TRUE(peer.Accept());
        // Processing after each piece makes the wire keep partial data from one Process to the
        // next.
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            peer.Say(std::string_view(bytes).substr(at, piece));
            wire.Process();
        }
        EXPECT_FALSE(wire.Failed()) << "in pieces of " << piece;
        EXPECT_EQ(inbox.got, said) << "in pieces of " << piece;
    }
}

TEST(BusWireRead, FailsForWhatNoBusSays) {
    const std::string ok = "OK 0123456789abcdef\r\n";
    const std::string good = Said({Conversation()[0]});
    // A reply's fields without a signature field, reused below to build bad frames.
    const std::string fields = BusBytes::Fields(BusBytes::Reply(2, ":1.4"), "");
    struct Case {
        const char* Name;
        std::string Bytes;
        std::size_t Read;  // the messages handed on before the failure
        bool Refused = false;
    };
    const Case cases[] = {
        {"the authentication refused", "REJECTED EXTERNAL\r\n", 0},
        {"a first line that never ends", std::string(600, 'O'), 0},
        {"a big-endian message", ok + "B" + good.substr(1), 0},
        {"a message larger than any of these talks",
         // its start alone: the client fails on the length, without waiting for the rest
         ok + BusBytes::Frame(BusMessage::kMethodReturn, 5, fields, std::string(1 << 20, 'x'))
                  .substr(0, 64),
         0},
        {"a header field of a type no field has",
         ok + BusBytes::Frame(BusMessage::kMethodReturn, 5,
                              BusBytes().Byte(5).Signature("i").U32(2).Bytes(), ""),
         0},
        {"a header field's text past the fields' end",
         ok +
             BusBytes::Frame(BusMessage::kMethodReturn, 5, fields.substr(0, fields.size() - 3), ""),
         0},
        {"a good message, then a bad one", ok + good + "B" + good.substr(1), 1},
        {"a message its reader cannot read", ok + good + good, 1, true},
    };
    for (const Case& c : cases) {
        BusPeer peer;
        Inbox inbox;
        inbox.understands = !c.Refused;
        BusWire wire(BusWire::Connect(peer.Address()), inbox);
        ASSERT_TRUE(peer.Accept());
        // The greeting goes out first, so what the bus says arrives as its answer.
        wire.Process();
        peer.Say(c.Bytes);
        wire.Process();
        EXPECT_TRUE(wire.Failed()) << c.Name;
        EXPECT_EQ(wire.PollEntry().fd, -1) << c.Name << ": a failed wire is closed";
        EXPECT_EQ(inbox.got.size(), c.Read) << c.Name;
    }
}

TEST_F(BusWireTest, FailsWhenTheBusHangsUp) {
    Authenticate();
    EXPECT_FALSE(wire.Failed());
    peer.HangUp();
    // The closed socket reads as the end of the connection, which fails the wire.
    wire.Process();
    EXPECT_TRUE(wire.Failed());
    // A failed wire takes calls and writes nothing, and stays closed.
    wire.Call("org.example.Service", "/", "org.example.Interface", "After", {});
    wire.Process();
    EXPECT_TRUE(wire.Failed());
}

TEST(BusWireRead, FailsAtOnceWithoutASocket) {
    Inbox inbox;
    // Negative, like a failed Connect, so the wire starts out failed and Process hands on nothing.
    BusWire wire(-1, inbox);
    EXPECT_TRUE(wire.Failed());
    wire.Process();
    EXPECT_TRUE(inbox.got.empty());
}

}  // namespace
}  // namespace spanly
