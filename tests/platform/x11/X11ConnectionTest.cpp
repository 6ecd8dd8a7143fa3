// How the X11 backend fails: a display it cannot open, one that refuses it, and a connection
// lost under a running program. Each uses an X server of its own, started and stopped here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/X11Platform.h"
#include "tests/platform/Recorder.h"

#include <X11/Xlib.h>

using namespace spanly;

namespace {

// Reads what the descriptor gives until its end or the deadline.
std::string ReadAll(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string text;
    char buffer[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return text;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// An X server of the test's own, on the first free display.
class PrivateServer {
  public:
    explicit PrivateServer(const std::vector<std::string>& options = {}) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-nolisten", "tcp"};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        const std::string number =
            ReadAll(fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(10));
        close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        name_ = ":" + number.substr(0, number.find('\n'));
    }
    ~PrivateServer() { Stop(); }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const std::string& Name() const { return name_; }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// A child process that shows a window on the display and runs its loop for ever; it writes
// the window's X id to the pipe once the window is painted.
struct Program {
    pid_t Pid = -1;
    int Ready = -1;  // read end: the window's id, then the end
    int Error = -1;  // read end of its standard error

    static Program Start(const std::string& display) {
        int ready[2];
        int error[2];
        if (pipe(ready) != 0 || pipe(error) != 0) throw std::runtime_error("pipe");
        Program program;
        program.Pid = fork();
        if (program.Pid == 0) {
            close(ready[0]);
            close(error[0]);
            dup2(error[1], STDERR_FILENO);
            try {
                X11Platform platform(display);
                Recorder app(platform);
                Recorder main(platform);
                WindowParams params;
                params.Kind = WindowKind::Application;
                app.Window = platform.Windows().OpenWindow(params, &app);
                params.Kind = WindowKind::TopLevel;
                params.ClientSize = {100, 100};
                main.Window = platform.Windows().OpenWindow(params, &main);
                platform.Windows().ShowWindow(main.Window, ShowState::Normal);
                bool told = false;
                for (;;) {
                    Message message;
                    while (platform.Loop().PeekNextMessage(message))
                        platform.Loop().DispatchToWindow(message);
                    if (main.Got(MessageKind::Paint) && !told) {
                        const std::string id = std::to_string(platform.NativeWindow(main.Window));
                        [[maybe_unused]] const ssize_t n = write(ready[1], id.data(), id.size());
                        close(ready[1]);
                        told = true;
                    }
                    platform.Loop().WaitMessage();
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            _exit(2);
        }
        close(ready[1]);
        close(error[1]);
        program.Ready = ready[0];
        program.Error = error[0];
        return program;
    }

    // The window's X id, once it is painted; 0 if the child gave none in time.
    unsigned long WindowId() const {
        const std::string id =
            ReadAll(Ready, std::chrono::steady_clock::now() + std::chrono::seconds(10));
        return id.empty() ? 0 : std::stoul(id);
    }

    // Waits for the end; a child still running after the time is killed and reported as -1.
    int Wait(std::string& error) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        error = ReadAll(Error, deadline);
        int status = 0;
        while (waitpid(Pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(Pid, SIGKILL);
                waitpid(Pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(Ready);
        close(Error);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(X11ConnectionTest, ADisplayThatIsNotThereIsNamedInOneLine) {
    try {
        X11Platform platform(":65000");
        FAIL() << "connected to a display that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "spanly: cannot open display :65000");
    }
}

TEST(X11ConnectionTest, ADisplayThatRefusesUsSaysWhyInTheSameLine) {
    // A server that admits only holders of a cookie we do not have.
    char authFile[] = "/tmp/spanly-auth-XXXXXX";
    const int fd = mkstemp(authFile);
    ASSERT_GE(fd, 0);
    const auto field = [](std::string s) {
        return std::string{static_cast<char>(s.size() >> 8), static_cast<char>(s.size() & 0xFF)} +
               s;
    };
    const std::string record = std::string("\xFF\xFF", 2) + field("") + field("") +
                               field("MIT-MAGIC-COOKIE-1") + field("0123456789abcdef");
    ASSERT_EQ(write(fd, record.data(), record.size()), static_cast<ssize_t>(record.size()));
    close(fd);
    PrivateServer server({"-auth", authFile});
    const char* savedAuthority = std::getenv("XAUTHORITY");
    const std::string saved = savedAuthority != nullptr ? savedAuthority : "";
    setenv("XAUTHORITY", "/nonexistent", 1);
    std::string message;
    try {
        X11Platform platform(server.Name());
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    if (savedAuthority != nullptr) {
        setenv("XAUTHORITY", saved.c_str(), 1);
    } else {
        unsetenv("XAUTHORITY");
    }
    unlink(authFile);
    EXPECT_EQ(message, "spanly: cannot open display " + server.Name() +
                           " (Authorization required, but no authorization protocol specified)");
}

// The display lost, or the window taken away by another client: the program cannot go on.
TEST(X11ConnectionTest, ALostConnectionOrWindowEndsTheProgramWithExitCodeOneAndALine) {
    enum class Loss { ServerStopped, ClientKilled, WindowDestroyed };
    struct Case {
        Loss How;
        const char* Name;
        const char* Said;
    };
    const Case cases[] = {
        {Loss::ServerStopped, "the X server is stopped",
         "spanly: lost the connection to the X display\n"},
        {Loss::ClientKilled, "the client is killed (xkill)",
         "spanly: lost the connection to the X display\n"},
        {Loss::WindowDestroyed, "another client destroys the window",
         "spanly: another X client destroyed the program's window\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PrivateServer server;
        Program program = Program::Start(server.Name());
        const unsigned long window = program.WindowId();
        ASSERT_NE(window, 0UL);
        if (c.How == Loss::ServerStopped) {
            server.Stop();
        } else {
            Display* display = XOpenDisplay(server.Name().c_str());
            ASSERT_NE(display, nullptr);
            if (c.How == Loss::ClientKilled) {
                XKillClient(display, window);
            } else {
                XDestroyWindow(display, window);
            }
            XCloseDisplay(display);
        }
        std::string error;
        EXPECT_EQ(program.Wait(error), 1);
        EXPECT_EQ(error, c.Said);
    }
}

}  // namespace
