/*
 * Reads the X server's events off the display connection and routes each to the backend part it
 * concerns. The input method sees an event first, then the selection, and only then the per-window
 * handling. Window events are dropped unless the window system knows the window. Input messages
 * pass through the window system's routing, and then go to the message queue or, while the relay
 * is on, to the key relay. A refused pointer grab is retried after each batch of events. It is
 * also retried on a 50 ms deadline while it stays pending.
 */
#include "platform/x11/X11DisplayEvents.h"

#include <utility>

#include "platform/posix/ProcessEnd.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace spanly {
namespace {

// How often a refused pointer grab is asked for again.
constexpr int kGrabRetryMilliseconds = 50;

}  // namespace

// XPending reads what the socket holds, so this loop handles every event that has arrived, not
// just one per wake-up.
void X11DisplayEvents::Process() {
    while (XPending(p_.Connection.display) > 0) {
        XEvent e{};
        XNextEvent(p_.Connection.display, &e);
        HandleEvent(e);
    }
    // The retry comes after the queued events, so any focus or map changes they carried are
    // already applied when the grab is asked for again.
    p_.Windows.RetryGrab();
}

bool X11DisplayEvents::PrepareWait() {
    // The flush must come before the loop blocks in poll: requests left in Xlib's buffer would
    // never reach the server, and the replies and events they cause would never arrive.
    XFlush(p_.Connection.display);
    // QueuedAlready counts only events Xlib has already read into its queue, without touching the
    // socket. Such events leave the socket unreadable, so without this check poll would sleep
    // while they wait.
    return XEventsQueued(p_.Connection.display, QueuedAlready) > 0;
}

void X11DisplayEvents::AddPollEntries(std::vector<pollfd>& entries) const {
    entries.push_back({ConnectionNumber(p_.Connection.display), POLLIN, 0});
}

int X11DisplayEvents::MillisecondsToDeadline() const {
    // -1 tells poll there is no deadline of this source's own; the 50 ms deadline holds only while
    // a grab is pending.
    return p_.Windows.GrabPending() ? kGrabRetryMilliseconds : -1;
}

void X11DisplayEvents::PostInput(Message m) {
    // The window system picks the target from the message's kind and position, so a mouse message
    // may go to a different window than the one X reported.
    m.Window = p_.Windows.RouteMouse(m.Window, m.Kind, m.Pos);
    // A run of moves is merged into its last.
    if (m.Kind == MessageKind::MouseMove) {
        p_.Queue.PostMove(m);
    } else {
        p_.Queue.Post(m);
    }
}

void X11DisplayEvents::OnSettingsChange() {
    // The facts are reread before the message is posted, so the application window reads the new
    // values when it handles SettingsChanged. Without an application window, nothing is posted.
    p_.Facts.OnResourcesChanged();
    if (p_.Windows.Application() != kNoWindow) {
        p_.Queue.Post(Message::For(p_.Windows.Application(), MessageKind::SettingsChanged));
    }
}

void X11DisplayEvents::HandleEvent(XEvent& e) {
    // The time is noted for every event, including those the input method or selection then takes,
    // so later requests use the newest user time.
    p_.Connection.NoteEventTime(e);
    if (p_.Input.Filters(e)) return;
    if (p_.Selection.HandleEvent(e)) return;
    switch (e.type) {
        case MappingNotify:
            // Xlib's keysym lookups use a cached keyboard map; without this refresh, keys would
            // translate by the old layout after a change.
            XRefreshKeyboardMapping(&e.xmapping);
            return;
        case PropertyNotify:
            // A property change on the root window is handled here only when it is
            // RESOURCE_MANAGER; other root properties are ignored. Property changes on the
            // program's own windows fall through to the per-window switch below.
            if (e.xproperty.window == p_.Connection.root) {
                if (e.xproperty.atom == XA_RESOURCE_MANAGER) OnSettingsChange();
                return;
            }
            break;
        default:
            break;
    }
    // The X window is mapped to the program's id. An event for a window the window system does not
    // know, such as one already forgotten, stops at the null check.
    const WindowId id = p_.Windows.IdOf(e.xany.window);
    X11WindowRecord* w = p_.Windows.Find(id);
    if (w == nullptr) return;
    switch (e.type) {
        case Expose:
            p_.Windows.OnExpose(
                *w, Rect::FromBounds(e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height));
            break;
        case ButtonPress:
        case ButtonRelease:
            // The box is brought forward before the press is posted, so it is already raised when
            // the press is handled.
            if (e.type == ButtonPress) p_.Windows.BringBoxForward(id);
            // Wheel releases and buttons other than 1 to 5 yield no message.
            if (auto m = p_.Input.OnButton(id, e)) PostInput(*m);
            break;
        case MotionNotify:
            PostInput(p_.Input.OnMotion(id, e));
            break;
        case KeyPress:
        case KeyRelease: {
            // The active flag lets an input context made at this key take focus at once.
            std::vector<Message> messages =
                p_.Input.OnKey(id, w->Xid, p_.Windows.ActiveWindow() == id, e);
            // While relaying, the key's messages are not posted here; they go to the relay along
            // with the key's description.
            if (p_.Keys.Relaying()) {
                p_.Keys.Relay(X11Input::Describe(e), std::move(messages));
            } else {
                for (const Message& m : messages) PostInput(m);
            }
            break;
        }
        case FocusIn:
        case FocusOut:
            // The input context's focus changes only when the window system reports that the focus
            // event changed the active window.
            if (p_.Windows.OnFocus(id, e.type, e.xfocus.mode, e.xfocus.detail)) {
                p_.Input.SetFocus(w->Xid, p_.Windows.ActiveWindow() == id);
            }
            break;
        case ClientMessage:
            // The window manager's close request becomes a Close message only for an enabled
            // window; a disabled window's request is dropped.
            if (e.xclient.message_type == p_.Connection.atoms[kWmProtocols] &&
                static_cast<Atom>(e.xclient.data.l[0]) == p_.Connection.atoms[kWmDeleteWindow] &&
                w->Enabled) {
                p_.Queue.Post(Message::For(id, MessageKind::Close));
            }
            break;
        case MapNotify:
            p_.Windows.OnMapped(*w, id);
            break;
        case ReparentNotify:
            p_.Windows.OnReparented(*w, id, e.xreparent.parent);
            break;
        case ConfigureNotify:
            // Only configure events the server itself generated update the size; ones another
            // client sent (send_event set) are skipped.
            if (!e.xconfigure.send_event) {
                p_.Windows.OnConfigured(*w, {e.xconfigure.width, e.xconfigure.height});
            }
            break;
        case PropertyNotify:
            if (e.xproperty.atom == p_.Connection.atoms[kWmState]) p_.Windows.OnWmState(*w, id);
            break;
        case DestroyNotify:
            // The program forgets a window before it destroys it: this one another client
            // destroyed, and the program cannot go on without it.
            EndProcess("spanly: another X client destroyed the program's window");
        default:
            break;
    }
}

}  // namespace spanly
