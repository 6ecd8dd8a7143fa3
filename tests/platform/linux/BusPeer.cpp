/*
 * Plays the bus's side of a Unix stream socket for one test client. Accept takes the client, Heard
 * drains whatever it has sent into heard_ without blocking, Calls parses the messages after its
 * BEGIN line, Say writes every given byte, and HangUp closes the client. Each peer's name joins
 * the process id with a process-wide counter, so peers in one process, or in test processes
 * running side by side, differ. Heard and Calls see nothing until Accept has taken the client.
 */
#include "BusPeer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/x11/dbus/BusReader.h"

namespace spanly {
namespace {

// Counts the peers of this process for their names; atomic, so peers built on different threads
// never share a number.
std::atomic<int> peers{0};

}  // namespace

BusPeer::BusPeer(Where where) : where_(where) {
    const std::string unique =
        "spanly-bus-" + std::to_string(getpid()) + "-" + std::to_string(++peers);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    socklen_t length = 0;
    if (where_ == Where::Abstract) {
        name_ = unique;
        // The zeroed struct leaves sun_path[0] zero, which marks an abstract name. The length
        // passed is exact, because every byte up to it belongs to the name.
        std::memcpy(at.sun_path + 1, name_.data(), name_.size());
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
    } else {
        directory_ = (std::filesystem::temp_directory_path() / unique).string();
        std::filesystem::create_directory(directory_);
        name_ = directory_ + "/bus";
        std::memcpy(at.sun_path, name_.data(), name_.size());
        // A path name ends at its zero byte, so the whole struct's size can be passed.
        length = static_cast<socklen_t>(sizeof at);
    }
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&at), length) != 0 ||
        listen(listener_, 1) != 0) {
        throw std::runtime_error("the test bus cannot listen at " + name_);
    }
}

BusPeer::~BusPeer() {
    HangUp();
    close(listener_);
    // Removing the directory also removes the socket file bound inside it.
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

std::string BusPeer::Address() const {
    return (where_ == Where::Abstract ? "unix:abstract=" : "unix:path=") + name_ + ",guid=0123";
}

bool BusPeer::Accept() {
    client_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return client_ >= 0;
}

const std::string& BusPeer::Heard() {
    char buffer[4096];
    ssize_t n = 0;
    // MSG_DONTWAIT takes only what has already arrived. Would-block, hang-up and error all end the
    // loop, and what was read is kept.
    while (client_ >= 0 && (n = recv(client_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
        heard_.append(buffer, static_cast<std::size_t>(n));
    }
    return heard_;
}

std::vector<BusPeer::Call> BusPeer::Calls() {
    std::vector<Call> calls;
    const std::string& heard = Heard();
    // Everything before the client's BEGIN line is authentication text, not messages.
    const std::size_t begin = heard.find("BEGIN\r\n");
    if (begin == std::string::npos) return calls;
    std::string_view rest = std::string_view(heard).substr(begin + 7);
    // Sixteen bytes are a message's fixed start. A shorter tail, or one whose body has not all
    // arrived, is left for a later call. Each call parses heard_ again from BEGIN.
    while (rest.size() >= 16) {
        BusReader head{rest};
        head.Byte();  // the byte order, 'l' from this client
        head.Byte();  // the type, a call
        Call call;
        call.Flags = head.Byte();
        head.Byte();  // the version
        const std::uint32_t bodyLength = head.U32();
        call.Serial = head.U32();
        const std::size_t fieldsEnd = 16 + std::size_t{head.U32()};
        // The body starts at the next multiple of 8: fields ending at 16 + 37 = 53 put it at 56.
        const std::size_t bodyStart = (fieldsEnd + 7) / 8 * 8;
        if (rest.size() < bodyStart + bodyLength) break;
        // The reader is given only the header, starting at 16, so a field cannot read into the
        // body, and alignment still counts from the message's start.
        BusReader fields{rest.substr(0, fieldsEnd), 16};
        while (fields.Ok && fields.At < fieldsEnd) {
            fields.Align(8);
            const std::uint8_t code = fields.Byte();
            const std::string_view type = fields.Signature();
            // Only the signature field is read as a signature; every other code is read as a
            // string.
            const std::string value(type == "g" ? fields.Signature() : fields.String());
            if (code == 1) call.Path = value;
            if (code == 2) call.Interface = value;
            if (code == 3) call.Member = value;
            if (code == 6) call.Destination = value;
            if (code == 8) call.Signature = value;
        }
        BusReader body{rest.substr(bodyStart, bodyLength)};
        // One string is read for each letter of the signature, stopping once the reader fails.
        for (std::size_t i = 0; i < call.Signature.size() && body.Ok; ++i) {
            call.Arguments.emplace_back(body.String());
        }
        calls.push_back(std::move(call));
        // Drops exactly this message, body included, so the next one begins at the front.
        rest.remove_prefix(bodyStart + bodyLength);
    }
    return calls;
}

void BusPeer::Say(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a write to a closed client an error instead of SIGPIPE. A short send
        // loops for the rest.
        const ssize_t n = send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("the test bus cannot say its bytes");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void BusPeer::HangUp() {
    if (client_ >= 0) close(client_);
    // Reset, so the destructor's HangUp after a test's own closes nothing twice.
    client_ = -1;
}

}  // namespace spanly
