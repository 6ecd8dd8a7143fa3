// Plays the session bus to the accessibility status reader over a socket pair: the input is all
// the bus says, from its answer to our authentication on, handed over in pieces of a size the
// first byte picks. Whatever it says, the reader must read it or fail, never crash or read past
// what came.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/linux/atspi/SessionStatus.h"

using namespace spanly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return 0;
    static constexpr std::size_t kPieces[] = {1, 3, 16, 100, 4096};
    const std::uint8_t first = data[0];
    const std::size_t piece = kPieces[(first & 0x7f) % std::size(kPieces)];
    ++data;
    --size;
    {
        SessionStatus status(ends[0]);
        // Asked before the status came, the address's serial follows the status question's.
        if (first & 0x80) status.RequestAddress();
        char said[4096];
        while (size > 0 && !status.Failed()) {
            const ssize_t n = write(ends[1], data, std::min(size, piece));
            if (n > 0) {
                data += n;
                size -= static_cast<std::size_t>(n);
            }
            status.Process();
            while (read(ends[1], said, sizeof said) > 0) {
            }
            if (status.Enabled().value_or(false)) status.RequestAddress();
            status.TakeAddress();
        }
        close(ends[1]);
        status.Process();  // the bus has gone
    }
    return 0;
}
