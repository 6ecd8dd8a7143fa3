/*
 * Starts Xvfb with its -displayfd option aimed at a pipe, reads back the display number the server
 * writes there, and makes that the process's DISPLAY. When openbox is asked for, it runs with a
 * fresh temporary home, and its startup command touches a file that signals it is ready. The
 * destructor releases the window manager first, then ends the server with SIGTERM and a
 * five-second wait, then removes the temporary home.
 */
#include "tests/x11e2e/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace spanly::test {
namespace {

// Bounds both the wait for Xvfb's display number and the wait for openbox's ready file.
constexpr auto kStartTimeout = std::chrono::seconds(10);

// Reads the display number that Xvfb writes when it is ready to take connections.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // The 100 ms poll timeout rechecks the deadline at least ten times a second; a timeout or
        // a poll error just loops again.
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        // End of file (Xvfb exited or closed its end) or the newline ends the read; an empty
        // result tells the caller the server did not start.
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay(Manager manager, int depth, DefaultVisual defaultVisual) {
    int fds[2];  // closed on exec: Xvfb gets the writing end as its descriptor 3 only
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    ChildProcess::Options options;
    options.PassDescriptor = fds[1];
    const std::string screen = "1280x1024x" + std::to_string(depth);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", "3",         "-screen",
                                       "0",    screen,       "-nolisten", "tcp"};
    if (defaultVisual == DefaultVisual::DirectColor) {
        arguments.insert(arguments.end(), {"-cc", "5"});  // 5 is DirectColor's number
    }
    try {
        server_ = std::make_unique<ChildProcess>(arguments, options);
    } catch (...) {
        // Both pipe ends are closed before rethrowing, so a failed start leaves no descriptors
        // open.
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // The parent's copy of the writing end must be closed first: otherwise a server that exits
    // without writing never brings end of file, and the read runs on until the deadline.
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start: " + server_->ErrorOutput());
    name_ = ":" + number;
    // Overwriting replaces any DISPLAY inherited from the outer session, so tools the tests start
    // reach this server.
    setenv("DISPLAY", name_.c_str(), 1);
    if (manager == Manager::Openbox) StartWindowManager();
}

VirtualDisplay::~VirtualDisplay() {
    // The window manager, a client of the server, is released before the server is signalled.
    manager_.reset();
    // After KillServer the server is no longer running, so no signal is sent.
    if (server_ && server_->Running()) {
        server_->Signal(SIGTERM);
        server_->WaitForExit(std::chrono::seconds(5));
    }
    server_.reset();
    if (!home_.empty()) std::filesystem::remove_all(home_);
}

void VirtualDisplay::StartWindowManager() {
    // mkdtemp fills in the trailing XXXXXX in place, which is why the path is kept in a writable
    // std::string.
    std::string home = std::filesystem::temp_directory_path() / "spanly-openbox-XXXXXX";
    if (mkdtemp(home.data()) == nullptr) throw std::runtime_error("cannot make a home for openbox");
    home_ = home;
    // Openbox announces itself on the root window before it has finished starting, and a window
    // mapped in that time may never be managed; the command it runs once started tells when.
    const std::filesystem::path ready = std::filesystem::path(home_) / "ready";
    ChildProcess::Options options;
    options.Environment = {"DISPLAY=" + name_, "HOME=" + home_, "XDG_CONFIG_HOME=" + home_};
    manager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"openbox", "--sm-disable", "--startup", "touch " + ready.string()},
        options);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!std::filesystem::exists(ready)) {
        // Fails at once if openbox exits early rather than waiting the full timeout; its error
        // output goes into the message.
        if (std::chrono::steady_clock::now() >= deadline || !manager_->Running()) {
            throw std::runtime_error("openbox did not start: " + manager_->ErrorOutput());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void VirtualDisplay::KillServer() {
    // SIGKILL cannot be caught, so Xvfb gets no chance to close its clients' connections in order.
    server_->Signal(SIGKILL);
    server_->WaitForExit(std::chrono::seconds(5));
}

}  // namespace spanly::test
