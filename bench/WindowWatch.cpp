// The X side of bench/gui_bench.sh, built by it: starts a program and tells when its window is
// viewable, from the X server's own events rather than by looking every so often; and asks
// the window manager to close a window.
//
//   WindowWatch launch TITLE TIMEOUT_MS LOG PROGRAM [ARGS...]
//       Watches the screen, starts the program (its output goes to LOG) and, once a window
//       titled TITLE is viewable, writes "MICROSECONDS WINDOW PID" to descriptor 3: the time
//       from just before the program's start. Then waits for the program and exits with its
//       exit code. Without a window in time it writes "timeout PID" (and kills the program);
//       when the program ends first, "exited CODE".
//   WindowWatch close WINDOW
//       Asks the window manager to close the window, as a taskbar's Close does.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <utility>

extern char** environ;

namespace {

// Windows come and go while they are looked at; requests on gone ones simply fail.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

long long NowMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

std::string TitleOf(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8 && count > 0) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    if (data != nullptr) XFree(data);
    return title;
}

// The program's window, found from the events of the screen's top-level windows (the window
// manager's frames among them) and of the windows inside the frames. Each event leads to a look
// at the few windows it concerns, so that the looking costs next to nothing.
class Watch {
  public:
    Watch(Display* display, std::string title) : display_(display), title_(std::move(title)) {
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }

    // Takes one event; the viewable window with the title once there is one, else 0.
    Window Handle(const XEvent& e) {
        switch (e.type) {
            case CreateNotify:
                Follow(e.xcreatewindow.window);
                return Check(e.xcreatewindow.window);
            case ReparentNotify:
                Follow(e.xreparent.parent);
                Follow(e.xreparent.window);
                inside_.insert({e.xreparent.parent, e.xreparent.window});
                return Check(e.xreparent.window);
            case MapNotify: {
                // A frame mapped makes the windows inside it viewable.
                const Window mapped = e.xmap.window;
                if (const Window found = Check(mapped)) return found;
                for (auto it = inside_.lower_bound({mapped, 0});
                     it != inside_.end() && it->first == mapped; ++it) {
                    if (const Window found = Check(it->second)) return found;
                }
                return 0;
            }
            case PropertyNotify:
                return Check(e.xproperty.window);
            default:
                return 0;
        }
    }

  private:
    void Follow(Window window) {
        if (followed_.insert(window).second) {
            XSelectInput(display_, window,
                         StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
        }
    }
    Window Check(Window window) {
        XWindowAttributes attributes{};
        const bool shown = XGetWindowAttributes(display_, window, &attributes) &&
                           attributes.map_state == IsViewable;
        return shown && TitleOf(display_, window) == title_ ? window : 0;
    }

    Display* display_;
    std::string title_;
    std::set<Window> followed_;
    std::set<std::pair<Window, Window>> inside_;  // frame, window inside it
};

int Launch(int argc, char** argv) {
    if (argc < 6) return 64;
    const std::string title = argv[2];
    const long long timeout = std::atoll(argv[3]) * 1000;
    const char* log = argv[4];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "WindowWatch: cannot open the display\n");
        return 70;
    }
    XSetErrorHandler(IgnoreErrors);
    Watch watch(display, title);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, 3);
    const long long start = NowMicroseconds();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[5], &actions, nullptr, argv + 5, environ) != 0) {
        dprintf(3, "exited 127\n");
        return 127;
    }
    posix_spawn_file_actions_destroy(&actions);

    Window found = 0;
    int status = 0;
    while (found == 0) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            dprintf(3, "exited %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128);
            return 1;
        }
        if (NowMicroseconds() - start > timeout) {
            dprintf(3, "timeout %d\n", pid);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return 1;
        }
        if (XPending(display) == 0) {
            // The events wake this up; the timeout only looks after a program that ends.
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
        }
        while (found == 0 && XPending(display) > 0) {
            XEvent e{};
            XNextEvent(display, &e);
            found = watch.Handle(e);
        }
    }
    dprintf(3, "%lld 0x%lx %d\n", NowMicroseconds() - start, found, pid);
    close(3);
    XCloseDisplay(display);
    if (waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Close(const char* window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 70;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = std::strtoul(window, nullptr, 0);
    e.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // on the user's behalf
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "launch") == 0) return Launch(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(argv[2]);
    std::fprintf(stderr,
                 "usage: WindowWatch launch TITLE TIMEOUT_MS LOG PROGRAM [ARGS...]\n"
                 "       WindowWatch close WINDOW\n");
    return 64;
}
