// The connection to the X server that every part of the backend shares: the display, its screen
// and root window, the atoms the backend names and the time of the latest event from the user. A
// connection lost later ends the process with exit code 1 and one line on standard error.
#pragma once

#include <string>

#include "platform/x11/X11Types.h"

namespace spanly {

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

    _XDisplay* display = nullptr;
    int screen = 0;
    XWindowId root = 0;
    _XGC* gc = nullptr;
    XAtom atoms[kAtomCount] = {};
    XTime lastEventTime = 0;  // 0 is CurrentTime: no event yet
    int initialPixelsPerInch = 96;
    // The visual the windows take: the screen's default one when it is TrueColor of 16, 24 or 30
    // bits, else another such visual of the screen. Xlib's Visual, an unnamed struct that no
    // header can declare without Xlib; a colormap made for it (the screen's default one for the
    // default visual); its depth, the bits a pixel takes in an image, and the masks of red, green
    // and blue in a pixel.
    void* visual = nullptr;
    XColormapId colormap = 0;
    int depth = 24;
    int bitsPerPixel = 32;
    unsigned long channelMasks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
};

}  // namespace spanly
