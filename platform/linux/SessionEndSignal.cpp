/*
 * Turns SIGTERM and SIGHUP into bytes on a non-blocking pipe: the handler writes one byte per
 * signal, the event loop polls the read end, and Take drains it. The handler and the descriptors
 * live in file-scope globals, which is why only one instance may exist at a time.
 */
#include "platform/linux/SessionEndSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace spanly {
namespace {

// The handler can reach only what is async-signal-safe: the pipe's write end.
int pipeWrite = -1;
int pipeRead = -1;
struct sigaction previousTerm {};
struct sigaction previousHup {};

extern "C" void OnSessionEnd(int) {
    // errno is saved and restored so the interrupted code never sees write's error; a full pipe
    // already holds a wake-up, so a byte that cannot be written loses nothing.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipeWrite, &byte, 1);
    errno = saved;
}

}  // namespace

SessionEndSignal::SessionEndSignal() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("spanly: cannot create the signal pipe (") +
                                 std::strerror(errno) + ")");
    }
    pipeRead = fds[0];
    pipeWrite = fds[1];
    struct sigaction action {};
    action.sa_handler = OnSessionEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGHUP, &action, &previousHup);
}

SessionEndSignal::~SessionEndSignal() {
    // The handlers are restored first, so no signal writes to a descriptor while it is being
    // closed.
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    close(pipeRead);
    close(pipeWrite);
    pipeRead = pipeWrite = -1;
}

int SessionEndSignal::Descriptor() const { return pipeRead; }

bool SessionEndSignal::Take() {
    char buffer[64];
    bool any = false;
    while (read(pipeRead, buffer, sizeof buffer) > 0) any = true;
    return any;
}

}  // namespace spanly
