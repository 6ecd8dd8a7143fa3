// The bridge's own reader of the session bus's accessibility status, against a peer that says
// what a bus would and then what no bus should: the status it reads, and a failure (never a
// crash, never a read past the data) for a cut or bogus message.
#include "platform/linux/atspi/SessionStatus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace spanly {
namespace {

// A listening socket in a directory of its own, and the one peer that connects to it.
class Peer {
  public:
    Peer() {
        char dir[] = "/tmp/spanly-status-XXXXXX";
        dir_ = mkdtemp(dir);
        path_ = dir_ + "/bus";
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strcpy(where.sun_path, path_.c_str());
        bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where);
        listen(listener_, 1);
    }
    ~Peer() {
        if (peer_ >= 0) close(peer_);
        close(listener_);
        unlink(path_.c_str());
        rmdir(dir_.c_str());
    }
    std::string Address() const { return "unix:path=" + path_ + ",guid=0123"; }
    void Accept() { peer_ = accept(listener_, nullptr, nullptr); }
    void Say(const std::string& bytes) const {
        ASSERT_EQ(write(peer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

  private:
    std::string dir_;
    std::string path_;
    int listener_ = -1;
    int peer_ = -1;
};

void PutU32(std::string& m, std::uint32_t v) {
    while (m.size() % 4 != 0) m.push_back('\0');
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A message of the type: its header fields as Field() and SerialField() put them, and the body of
// the signature.
std::string Message(char type, std::string fields, const std::string& signature,
                    const std::string& body) {
    while (fields.size() % 8 != 0) fields.push_back('\0');
    fields += std::string("\x08\x01g\0", 4) + static_cast<char>(signature.size()) + signature;
    fields.push_back('\0');
    std::string m = {'l', type, 0, 1};
    PutU32(m, static_cast<std::uint32_t>(body.size()));
    PutU32(m, 7);
    PutU32(m, static_cast<std::uint32_t>(fields.size()));
    m += fields;
    while (m.size() % 8 != 0) m.push_back('\0');
    return m + body;
}

std::string& PutString(std::string& m, const std::string& s) {
    PutU32(m, static_cast<std::uint32_t>(s.size()));
    m += s;
    m.push_back('\0');
    return m;
}

// A header field of a name or a path: the path (1), the interface (2), the member (3), the error
// (4) or the sender (7).
std::string Field(char code, const std::string& text, char type = 's') {
    std::string field = {code, 1, type, 0};
    PutString(field, text);
    return field + std::string(-field.size() % 8, '\0');
}

std::string SerialField(std::uint32_t replySerial) {
    std::string field("\x05\x01u\0", 4);
    PutU32(field, replySerial);
    return field;
}

// A method return for the reply serial with the body of the signature.
std::string Reply(std::uint32_t replySerial, const std::string& signature,
                  const std::string& body) {
    return Message(2, SerialField(replySerial), signature, body);
}

// The status properties as a dictionary of booleans, put at the end of the body.
std::string& PutStatus(std::string& body, bool isEnabled, bool screenReader) {
    PutU32(body, 0);  // the array's length, set below
    const std::size_t at = body.size() - 4;
    while (body.size() % 8 != 0) body.push_back('\0');
    const std::size_t start = body.size();
    for (const auto& [name, value] :
         {std::pair{"IsEnabled", isEnabled}, std::pair{"ScreenReaderEnabled", screenReader}}) {
        while (body.size() % 8 != 0) body.push_back('\0');
        PutString(body, name);
        body += std::string(
            "\x01"
            "b\0",
            3);
        PutU32(body, value ? 1 : 0);
    }
    const std::uint32_t length = static_cast<std::uint32_t>(body.size() - start);
    for (int i = 0; i < 4; ++i) body[at + i] = static_cast<char>(length >> (8 * i));
    return body;
}

// The status question's answer.
std::string StatusReply(std::uint32_t replySerial, bool isEnabled, bool screenReader) {
    std::string body;
    return Reply(replySerial, "a{sv}", PutStatus(body, isEnabled, screenReader));
}

// The status's change, as the sender emits it: both properties set to on.
std::string StatusChanged(const std::string& sender, bool on) {
    std::string body;
    PutStatus(PutString(body, "org.a11y.Status"), on, on);
    PutU32(body, 0);  // no property invalidated
    return Message(4,
                   Field(1, "/org/a11y/bus", 'o') + Field(2, "org.freedesktop.DBus.Properties") +
                       Field(3, "PropertiesChanged") + Field(7, sender),
                   "sa{sv}as", body);
}

// A name's new owner, as the sender (the bus itself, or a client posing as it) emits it.
std::string OwnerChanged(const std::string& sender, const std::string& name,
                         const std::string& newOwner) {
    std::string body;
    PutString(PutString(PutString(body, name), ""), newOwner);
    return Message(4,
                   Field(1, "/org/freedesktop/DBus", 'o') + Field(2, "org.freedesktop.DBus") +
                       Field(3, "NameOwnerChanged") + Field(7, sender),
                   "sss", body);
}

// The owner question's answer (the third call): the launcher's unique name.
std::string OwnerReply(const std::string& owner) {
    std::string body;
    return Reply(3, "s", PutString(body, owner));
}

// The address question's answer.
std::string AddressReply(std::uint32_t replySerial, const std::string& address) {
    std::string body;
    return Reply(replySerial, "s", PutString(body, address));
}

void ProcessFor(SessionStatus& status, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        status.Process();
        usleep(2000);
    }
}

TEST(SessionStatus, ReadsTheStatusAfterTheGreeting) {
    Peer peer;
    SessionStatus status(peer.Address());
    ASSERT_FALSE(status.Failed());
    peer.Accept();
    peer.Say("OK 0123\r\n");
    ProcessFor(status, 5);
    EXPECT_FALSE(status.Enabled().has_value());
    peer.Say(StatusReply(5, false, true));  // the fifth call is the question
    ProcessFor(status, 5);
    ASSERT_FALSE(status.Failed());
    ASSERT_TRUE(status.Enabled().has_value());
    EXPECT_TRUE(*status.Enabled());
}

TEST(SessionStatus, FailsOnWhatNoBusSays) {
    const std::string cases[] = {
        "REJECTED EXTERNAL\r\n",
        "OK 0123\r\n" + std::string("B\x02\0\x01", 4) + std::string(12, '\0'),  // big-endian
        "OK 0123\r\n" + std::string("l\x02\0\x01\xff\xff\xff\x7f", 8) + std::string(8, '\0'),
        "OK 0123\r\n" + StatusReply(5, true, true).replace(16, 1, "\x05\x01x", 3),
        "OK 0123\r\n" + StatusReply(5, true, true).substr(0, 40) + std::string(200, '\xff'),
    };
    for (const std::string& said : cases) {
        Peer peer;
        SessionStatus status(peer.Address());
        peer.Accept();
        peer.Say(said);
        ProcessFor(status, 5);
        EXPECT_FALSE(status.Enabled().value_or(false)) << said.size();
    }
    EXPECT_TRUE(SessionStatus("tcp:host=localhost,port=1").Failed());
    EXPECT_TRUE(SessionStatus(-1).Failed());
    EXPECT_TRUE(SessionStatus("unix:path=").Failed());
    EXPECT_TRUE(SessionStatus("unix:path=%zz").Failed());
}

// A message too large for this talk fails as soon as its start says so: a peer that announces
// one and never ends it must not make the reader hold what it sends.
TEST(SessionStatus, FailsAtTheStartOfATooLargeMessage) {
    Peer peer;
    SessionStatus status(peer.Address());
    peer.Accept();
    std::string start = {'l', 2, 0, 1};
    PutU32(start, 2u << 20);  // the body's length
    PutU32(start, 7);
    PutU32(start, 0);
    peer.Say("OK 0123\r\n" + start + std::string(64, '\0'));
    ProcessFor(status, 3);
    EXPECT_TRUE(status.Failed());
}

// The address comes only as the answer to its own question: a reply to a serial never asked
// (none, or the next one before the question) is skipped, and the question's answer taken.
TEST(SessionStatus, TakesTheAddressOnlyAsTheAnswer) {
    Peer peer;
    SessionStatus status(peer.Address());
    peer.Accept();
    peer.Say("OK 0123\r\n" + AddressReply(0, "unix:abstract=stray") +
             AddressReply(6, "unix:abstract=early") + StatusReply(5, true, false));
    ProcessFor(status, 5);
    ASSERT_FALSE(status.Failed());
    EXPECT_FALSE(status.TakeAddress().has_value());
    status.RequestAddress();  // the sixth call
    peer.Say(AddressReply(6, "unix:abstract=a11y"));
    ProcessFor(status, 5);
    EXPECT_EQ(status.TakeAddress(), "unix:abstract=a11y");
}

// Any client may emit the status's change, or send it to the program alone: it counts only from
// the owner of org.a11y.Bus as the bus tells it, both ways (a forged off must not push the program
// off the accessibility bus, a forged on not bring it back).
TEST(SessionStatus, BelievesTheStatusFromTheLauncherAlone) {
    const std::string launcher = ":1.7";
    const std::string bus = "org.freedesktop.DBus";
    const std::string owned = OwnerReply(launcher);
    // What the bus says before the change, and who emits the change.
    const struct {
        const char* what;
        std::string before;
        std::string sender;
        bool believed;
    } cases[] = {
        {"the launcher", owned, launcher, true},
        {"another client", owned, ":1.9", false},
        {"the bus's own name", owned, bus, false},
        {"no launcher when asked",
         Message(3, SerialField(3) + Field(4, "org.freedesktop.DBus.Error.NameHasNoOwner"), "", ""),
         launcher, false},
        {"the launcher's successor", owned + OwnerChanged(bus, "org.a11y.Bus", ":1.8"), ":1.8",
         true},
        {"the launcher after it left", owned + OwnerChanged(bus, "org.a11y.Bus", ""), launcher,
         false},
        {"a client that says it owns the name",
         owned + OwnerChanged(":1.9", "org.a11y.Bus", ":1.9"), ":1.9", false},
        {"the new owner of another name", owned + OwnerChanged(bus, "org.example.Other", ":1.9"),
         ":1.9", false},
    };
    for (const bool initially : {false, true}) {
        for (const auto& c : cases) {
            Peer peer;
            SessionStatus status(peer.Address());
            peer.Accept();
            peer.Say("OK 0123\r\n" + StatusReply(5, initially, initially) + c.before +
                     StatusChanged(c.sender, !initially));
            ProcessFor(status, 5);
            ASSERT_FALSE(status.Failed()) << c.what;
            EXPECT_EQ(status.Enabled(), c.believed ? !initially : initially)
                << c.what << (initially ? ", said off" : ", said on");
        }
    }
}

}  // namespace
}  // namespace spanly
