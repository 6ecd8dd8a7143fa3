// The connection to the X server that every part of the backend shares: the display, its screen
// and root window, the atoms the backend names, the time of the latest event from the user, and
// the queue of messages and timers that the parts fill and the loop empties. A connection lost
// later ends the process with exit code 1 and one line on standard error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/common/MessageQueue.h"
#include "platform/x11/X11Types.h"

namespace spanly {

// Ends the process with exit code 1 after the line on standard error, as when the display is
// lost: the program cannot go on without its windows.
[[noreturn]] void EndProcess(std::string_view line);

// The monotonic clock in milliseconds, the time base of the queue and the timers.
std::int64_t NowMilliseconds();

enum X11AtomIndex {
    kWmProtocols,
    kWmDeleteWindow,
    kWmState,
    kWmClientLeader,
    kNetWmName,
    kNetWmIconName,
    kUtf8String,
    kNetWmIcon,
    kNetWmPid,
    kMotifWmHints,
    kNetWmWindowType,
    kNetWmWindowTypeNormal,
    kNetWmWindowTypeDialog,
    kNetWmState,
    kNetWmStateModal,
    kNetWmStateMaximizedVert,
    kNetWmStateMaximizedHorz,
    kNetActiveWindow,
    kNetSupportingWmCheck,
    kClipboard,
    kTargets,
    kSpanlySelection,
    kAtomCount
};

struct X11Connection {
    // Opens the display (the one DISPLAY names when the name is empty). Throws
    // std::runtime_error with a one-line message when it cannot be used.
    explicit X11Connection(const std::string& displayName);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // The screen's pixels per inch from the X resources as the server holds them now.
    int ReadPixelsPerInch() const;
    // Notes the time of an event that carries one, for the requests that want the user's time.
    void NoteEventTime(const _XEvent& event);

    void Post(MessageKind kind, WindowId window);
    // An input message, already routed to its window; a run of moves is merged into its last.
    void PostInput(Message message);

    _XDisplay* display = nullptr;
    int screen = 0;
    XWindowId root = 0;
    _XGC* gc = nullptr;
    XAtom atoms[kAtomCount] = {};
    XTime lastEventTime = 0;  // 0 is CurrentTime: no event yet
    int initialPixelsPerInch = 96;
    // The screen's default visual, which the windows take: its depth, the bits a pixel takes in
    // an image, and the masks of red, green and blue in a pixel.
    int depth = 24;
    int bitsPerPixel = 32;
    unsigned long channelMasks[3] = {0xFF0000, 0x00FF00, 0x0000FF};

    MessageQueue queue;
};

}  // namespace spanly
