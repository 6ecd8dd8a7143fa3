/*
 * Serves and fetches the CLIPBOARD selection as text. Setting text takes ownership with a hidden
 * window made on first use; other clients' requests for it and the loss of it arrive through
 * HandleEvent. Reading while another client owns it converts into a property on the same window,
 * waits for the SelectionNotify within a second, and reads and deletes that property. Text travels
 * as UTF-8 inside the program and as Latin-1 when STRING is asked for or given.
 */
#include "platform/x11/X11Selection.h"

#include <poll.h>

#include <vector>

#include "platform/posix/MonotonicClock.h"
#include "platform/x11/X11CharacterSet.h"
#include "platform/x11/X11Property.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace spanly {
namespace {

// How long a read of another owner's clipboard may block the program before it gives up.
constexpr int kClipboardWaitMilliseconds = 1000;
// The most bytes read of another owner's text, 4194304.
constexpr unsigned long kLargestText = 1UL << 22;

}  // namespace

XWindowId X11Selection::Window() {
    if (window_ == 0) {
        // A 1x1 InputOnly child of the root, never mapped: it only owns the selection and receives
        // conversions.
        window_ = XCreateWindow(x_.display, x_.root, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                                nullptr);
    }
    return window_;
}

void X11Selection::SetText(std::string_view utf8) {
    text_ = utf8;
    // Stamped with the user's last event; the server refuses an ownership older than the current
    // one, so ownership is checked back rather than assumed.
    XSetSelectionOwner(x_.display, x_.atoms[kClipboard], Window(), x_.lastEventTime);
    owned_ = XGetSelectionOwner(x_.display, x_.atoms[kClipboard]) == Window();
}

std::string X11Selection::Text() {
    // Our own text is returned directly: a conversion asked of ourselves would not be answered
    // while WaitForAnswer takes only SelectionNotify events.
    if (owned_) return text_;
    // UTF8_STRING is tried first, then STRING; an empty string comes back when neither is given.
    for (const XAtom target : {x_.atoms[kUtf8String], XAtom{XA_STRING}}) {
        if (auto text = Convert(target)) return *text;
    }
    return {};
}

bool X11Selection::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case SelectionRequest:
            OnRequest(event);
            return true;
        case SelectionClear:
            if (event.xselectionclear.selection == x_.atoms[kClipboard]) {
                owned_ = false;
                text_.clear();
            }
            return true;
        default:
            return false;
    }
}

void X11Selection::OnRequest(const XEvent& event) {
    const XSelectionRequestEvent& r = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    // A requestor that names no property gets the answer in a property named by the target.
    const Atom property = r.property != 0 ? r.property : r.target;
    if (r.selection == x_.atoms[kClipboard] && owned_) {
        if (r.target == x_.atoms[kTargets]) {
            const std::vector<long> targets = {static_cast<long>(x_.atoms[kTargets]),
                                               static_cast<long>(x_.atoms[kUtf8String]), XA_STRING};
            // TARGETS answers with the three targets served here, as a list of atoms.
            WriteLongsProperty(x_.display, r.requestor, property, XA_ATOM, targets);
            reply.xselection.property = property;
        } else if (r.target == x_.atoms[kUtf8String] || r.target == XA_STRING) {
            WriteBytesProperty(x_.display, r.requestor, property, r.target,
                               r.target == XA_STRING ? Utf8ToLatin1(text_) : text_);
            reply.xselection.property = property;
        }
    }
    // A reply whose property stayed 0 tells the requestor the conversion was refused, for another
    // selection, a target not served or text no longer owned. An event mask of 0 sends it to the
    // client that made the requestor window.
    XSendEvent(x_.display, r.requestor, 0, 0, &reply);
}

bool X11Selection::WaitForAnswer(XEvent& event) {
    const std::int64_t deadline = NowMilliseconds() + kClipboardWaitMilliseconds;
    // The conversion request must reach the server before the wait can see its answer.
    XFlush(x_.display);
    while (!XCheckTypedWindowEvent(x_.display, window_, SelectionNotify, &event)) {
        const std::int64_t left = deadline - NowMilliseconds();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(x_.display), POLLIN, 0};
        // Sleeps until the connection has something to read or the time left runs out.
        poll(&fd, 1, static_cast<int>(left));
        // Reads what arrived into Xlib's queue, so the next check can find the SelectionNotify.
        XEventsQueued(x_.display, QueuedAfterReading);
    }
    return true;
}

std::optional<std::string> X11Selection::Convert(XAtom target) {
    XConvertSelection(x_.display, x_.atoms[kClipboard], target, x_.atoms[kSpanlySelection],
                      Window(), x_.lastEventTime);
    XEvent event{};
    // A reply with property 0 means the owner refused this target, so the next target is tried.
    if (!WaitForAnswer(event) || event.xselection.property == 0) return std::nullopt;
    const auto value = ReadProperty(x_.display, window_, x_.atoms[kSpanlySelection],
                                    kAnyPropertyType, 8, 0, kLargestText, true);
    if (!value || (value->Type != x_.atoms[kUtf8String] && value->Type != XA_STRING)) {
        return std::nullopt;
    }
    return value->Type == XA_STRING ? Latin1ToUtf8(value->Bytes) : value->Bytes;
}

}  // namespace spanly
