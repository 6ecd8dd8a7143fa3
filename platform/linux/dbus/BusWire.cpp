/*
 * Speaks just enough D-Bus over a non-blocking unix socket to make method calls and hand incoming
 * messages to a Reader. The constructor queues the zero byte and the AUTH EXTERNAL line, and every
 * Call made before the server's OK (Hello first) waits in pending_ until Decode sees that OK and
 * appends BEGIN and those calls to out_. Process moves bytes between the socket and in_ or out_,
 * and must run whenever the descriptor from PollEntry is ready. ReadMessage parses each complete
 * message and passes it to the Reader; a false answer, an unreadable header or a lost peer ends in
 * Fail, which closes the socket for good.
 */
#include "platform/linux/dbus/BusWire.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/linux/dbus/BusReader.h"

namespace spanly {
namespace {

// The message type of a method call.
constexpr char kMethodCall = 1;
// The header flag that forbids the bus from starting the destination.
constexpr char kNoAutoStart = 2;
// Far larger than any message of these talks, and the most that waits for its end: a peer that
// never ends a message or its greeting makes us fail, not grow.
constexpr std::size_t kLargestMessage = 1u << 20;
// The longest authentication reply awaited before its line end arrives.
constexpr std::size_t kLongestLine = 512;

// Pads with zero bytes to a multiple of to, counted from the start of m.
void Pad(std::string& m, std::size_t to) {
    while (m.size() % to != 0) m.push_back('\0');
}

void PutU32(std::string& m, std::uint32_t v) {
    Pad(m, 4);
    // Least significant byte first: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

void PutString(std::string& m, std::string_view s) {
    // A string is its 32-bit length, its bytes and a zero byte that the length does not count.
    PutU32(m, static_cast<std::uint32_t>(s.size()));
    m.append(s);
    m.push_back('\0');
}

void PutSignature(std::string& m, std::string_view s) {
    // A signature has a one-byte length, so it needs no alignment.
    m.push_back(static_cast<char>(s.size()));
    m.append(s);
    m.push_back('\0');
}

// A header field is a struct, so it starts on 8 bytes, then holds its code, its one-letter variant
// signature and the value.
void PutField(std::string& m, char code, char type, std::string_view value) {
    Pad(m, 8);
    m.push_back(code);
    PutSignature(m, std::string_view(&type, 1));
    if (type == 'g') {
        PutSignature(m, value);
    } else {
        PutString(m, value);
    }
}

// The socket an address names: its first unix:path= or unix:abstract= entry, with D-Bus's
// %XX escapes undone; none (family 0) for any other.
sockaddr_un SocketOf(const std::string& address, socklen_t& length) {
    sockaddr_un where{};
    length = 0;
    std::string_view entry = address;
    // Only the first of the ;-separated addresses is tried.
    entry = entry.substr(0, entry.find(';'));
    if (entry.substr(0, 5) != "unix:") return where;
    entry.remove_prefix(5);
    while (!entry.empty()) {
        const std::string_view pair = entry.substr(0, entry.find(','));
        // Drops the pair and its comma; min keeps the last pair, which has no comma, in range.
        entry.remove_prefix(std::min(entry.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, equals);
        // Keys such as guid are skipped.
        if (key != "path" && key != "abstract") continue;
        std::string value;
        const std::string_view raw = pair.substr(equals + 1);
        const auto digit = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                value.push_back(raw[i]);
                continue;
            }
            // An escape needs two hex digits after the percent sign, as %41 gives 'A'; a short or
            // bad one yields no socket.
            if (i + 2 >= raw.size() || digit(raw[i + 1]) < 0 || digit(raw[i + 2]) < 0) {
                return where;
            }
            value.push_back(static_cast<char>(digit(raw[i + 1]) * 16 + digit(raw[i + 2])));
            i += 2;
        }
        const bool abstract = key == "abstract";
        // A path keeps one byte for its closing zero; an abstract name also gives up the zero byte
        // in front.
        const std::size_t room = sizeof where.sun_path - (abstract ? 1 : 0) - 1;
        if (value.empty() || value.size() > room) return where;
        where.sun_family = AF_UNIX;
        std::memcpy(where.sun_path + (abstract ? 1 : 0), value.data(), value.size());
        // A path ends in its zero byte, an abstract name starts with one.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + value.size() + 1);
        return where;
    }
    // No path or abstract key was found, so the family stays 0.
    return where;
}

}  // namespace

int BusWire::Connect(const std::string& address) {
    socklen_t length = 0;
    const sockaddr_un where = SocketOf(address, length);
    // Only a family of AF_UNIX means SocketOf found a socket.
    if (where.sun_family != AF_UNIX) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // If socket itself failed, fd is already -1 and is returned as it is; a failed connect closes
    // the new socket.
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

BusWire::BusWire(int connected, Reader& reader) : reader_(reader), fd_(connected) {
    if (fd_ < 0) {
        failed_ = true;
        return;
    }
    // EXTERNAL names the user by the decimal uid with each character written as two hex digits:
    // uid 1000 becomes 31303030.
    std::string uid = std::to_string(getuid());
    std::string hex;
    for (const char c : uid) {
        static const char* const kDigits = "0123456789abcdef";
        hex.push_back(kDigits[(static_cast<unsigned char>(c) >> 4) & 0xf]);
        hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xf]);
    }
    // The protocol opens with a single zero byte before any command.
    out_.push_back('\0');
    out_ += "AUTH EXTERNAL " + hex + "\r\n";
    // Hello is the first call, so it gets serial 1 and goes first in pending_, ahead of anything
    // the owner asks.
    Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {});
}

BusWire::~BusWire() {
    // Fail sets fd_ to -1, so a descriptor it closed is not closed again here.
    if (fd_ >= 0) close(fd_);
}

void BusWire::Fail() {
    failed_ = true;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::uint32_t BusWire::Call(std::string_view destination, std::string_view path,
                            std::string_view interface, std::string_view member,
                            std::initializer_list<std::string_view> arguments, bool noAutoStart) {
    std::string body;
    // Every argument is a string, so the signature is one 's' per argument: two arguments give
    // "ss".
    for (const std::string_view argument : arguments) PutString(body, argument);
    std::string fields;
    // The fields are built in their own string and placed at offset 16, a multiple of 8, so
    // padding counted from its start matches the message.
    PutField(fields, 1, 'o', path);
    PutField(fields, 2, 's', interface);
    PutField(fields, 3, 's', member);
    PutField(fields, 6, 's', destination);
    if (arguments.size() != 0) PutField(fields, 8, 'g', std::string(arguments.size(), 's'));
    // The little-endian marker, the type, the flags and protocol version 1.
    std::string m = {'l', kMethodCall, noAutoStart ? kNoAutoStart : '\0', 1};
    PutU32(m, static_cast<std::uint32_t>(body.size()));
    // Pre-increment makes the first serial 1, which keeps 0 free as the no-call value that
    // IsReplyTo rejects.
    PutU32(m, ++serial_);
    PutU32(m, static_cast<std::uint32_t>(fields.size()));
    m += fields;
    // The body starts on an 8-byte boundary, which matches the padding its strings counted from
    // their own start.
    Pad(m, 8);
    // Before authentication the message waits in pending_, because messages may only follow BEGIN.
    m += body;
    (authenticated_ ? out_ : pending_) += m;
    return serial_;
}

pollfd BusWire::PollEntry() const {
    // POLLOUT is asked only while bytes wait to be sent, so an idle connection sleeps in poll.
    return {fd_, static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0};
}

void BusWire::Process() {
    if (fd_ < 0) return;
    char buffer[4096];
    for (;;) {
        // Reads until the socket has nothing more, decoding after each chunk so messages are
        // handled as they complete.
        const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            in_.append(buffer, static_cast<std::size_t>(n));
            Decode();
            // Decode may have failed and closed fd_.
            if (failed_) return;
            continue;
        }
        // Zero bytes means the peer closed; any error except would-block or interrupt is fatal as
        // well.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            Fail();  // the bus has gone
            return;
        }
        // EINTR reads again; would-block ends the reading.
        if (errno != EINTR) break;
    }
    while (!failed_ && !out_.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
        const ssize_t n = send(fd_, out_.data(), out_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            out_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A full socket only stops sending until POLLOUT; a partial send leaves the rest in
            // out_.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Fail();
            break;
        }
    }
}

// Reads what has come in full and keeps only the start of what has not.
void BusWire::Decode() {
    if (!authenticated_) {
        // The server's answer is one line ending in CRLF.
        const std::size_t end = in_.find("\r\n");
        if (end == std::string::npos) {
            if (in_.size() > kLongestLine) Fail();
            return;
        }
        // Only OK is accepted; any other answer fails the wire.
        if (in_.compare(0, 3, "OK ") != 0) {
            Fail();
            return;
        }
        authenticated_ = true;
        // Bytes after the line stay in in_ as the start of the messages.
        in_.erase(0, end + 2);
        // BEGIN must come before the first message, so the calls held in pending_ follow it in
        // their order.
        out_ += "BEGIN\r\n" + std::exchange(pending_, {});
    }
    while (!failed_ && ReadMessage()) {
    }
}

bool BusWire::ReadMessage() {
    // Sixteen bytes hold the fixed header: endianness, type, flags, version, then the body length,
    // the serial and the fields length.
    if (in_.size() < 16) return false;
    BusReader head{in_, 4};
    const std::uint32_t bodyLength = head.U32();
    head.U32();  // the serial
    const std::uint32_t fieldsLength = head.U32();
    const std::size_t fieldsEnd = 16 + std::size_t{fieldsLength};
    // The body starts on the next 8-byte boundary: 61 bytes of fields end at 77, so the body
    // starts at 80.
    const std::size_t bodyStart = (fieldsEnd + 7) / 8 * 8;
    // Only little-endian messages are read, and one larger than kLargestMessage fails before any
    // wait for its end.
    if (in_[0] != 'l' || bodyStart + bodyLength > kLargestMessage) {
        Fail();
        return false;
    }
    if (in_.size() < bodyStart + bodyLength) return false;
    BusMessage message;
    message.Type = in_[1];
    // Bounding the reader at fieldsEnd keeps a field from reading into the padding or the body.
    BusReader fields{std::string_view(in_).substr(0, fieldsEnd), 16};
    while (fields.Ok && fields.At < fieldsEnd) {
        fields.Align(8);
        // Alignment after the last field may reach the end of the array.
        if (fields.At >= fieldsEnd) break;
        const std::uint8_t code = fields.Byte();
        const std::string_view signature = fields.Signature();
        std::string_view text;
        std::uint32_t number = 0;
        if (signature == "u") {
            number = fields.U32();
        } else if (signature == "s" || signature == "o") {
            text = fields.String();
        } else if (signature == "g") {
            text = fields.Signature();
        } else {
            // A field type that is not read here cannot be skipped, so the header fails.
            fields.Ok = false;
        }
        // Codes 1, 2, 3, 4, 7 and 5 give the path, interface, member, error name, sender and reply
        // serial; other codes are read and dropped.
        if (code == 1) message.Path = text;
        if (code == 2) message.Interface = text;
        if (code == 3) message.Member = text;
        if (code == 4) message.ErrorName = text;
        if (code == 7) message.Sender = text;
        if (code == 5) message.ReplySerial = number;
    }
    if (!fields.Ok) {
        Fail();
        return false;
    }
    message.Body = std::string_view(in_).substr(bodyStart, bodyLength);
    // The body and the texts point into in_, so in_ is erased only after Read returns.
    const bool understood = reader_.Read(message);
    in_.erase(0, bodyStart + bodyLength);
    // A false answer from Read fails the whole wire.
    if (!understood) Fail();
    return !failed_;
}

}  // namespace spanly
