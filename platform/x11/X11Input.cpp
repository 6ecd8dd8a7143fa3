/*
 * Turns X key and button events into the program's messages. Key presses go through a per-window
 * input context of the locale's input method, which is opened once at the first key; without one,
 * Xlib's plain lookup is used. Each key event gives at most one key message and then one Char
 * message per decoded code point. Button presses carry a click count kept in lastPress_. Describe
 * builds the screen reader's view of a key and stands apart from the message path.
 */
#include "platform/x11/X11Input.h"

#include <cstdlib>
#include <string>

#include "core/Utf8.h"
#include "platform/x11/X11CharacterSet.h"
#include "platform/x11/X11Keys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace spanly {
namespace {

constexpr unsigned long kDoubleClickMilliseconds = 500;
constexpr int kDoubleClickDistance = 4;

unsigned ModifiersOf(unsigned state) {
    unsigned modifiers = kNoModifier;
    if (state & ShiftMask) modifiers |= kShift;
    if (state & ControlMask) modifiers |= kCtrl;
    // Mod1 is read as Alt; other modifier bits are dropped.
    if (state & Mod1Mask) modifiers |= kAlt;
    return modifiers;
}

// The key's name as the desktop's toolkits spell it in their key events: X names the page keys
// by older aliases (Prior, Next) that a screen reader does not take for those keys.
const char* KeyName(KeySym keysym) {
    switch (keysym) {
        case XK_Prior:
            return "Page_Up";
        case XK_Next:
            return "Page_Down";
        case XK_KP_Prior:
            return "KP_Page_Up";
        default:
            // XKeysymToString returns null for a keysym without a name, and Describe checks for
            // that.
            return XKeysymToString(keysym);
    }
}

}  // namespace

KeyStroke X11Input::Describe(XEvent& event) {
    XKeyEvent& e = event.xkey;
    KeyStroke result;
    result.Press = e.type == KeyPress;
    result.Keycode = static_cast<int>(e.keycode);
    result.State = e.state;
    result.Time = static_cast<std::uint32_t>(e.time);
    char buffer[32];
    KeySym keysym = 0;
    // A 32-byte buffer is enough for a single key's text from XLookupString.
    const int length = XLookupString(&e, buffer, static_cast<int>(sizeof buffer), &keysym, nullptr);
    result.Keysym = static_cast<std::uint32_t>(keysym);
    // A printable character is the key's text, as screen readers echo it; any other key goes by
    // its name (Left, Home, Tab).
    const unsigned char first = length > 0 ? static_cast<unsigned char>(buffer[0]) : 0;
    // For example, the "a" key gives text "a" with IsText set. Space gives ' ', which is not above
    // ' ', so it goes by its name "space". Tab (0x09) and Delete (0x7f) also fall to their names.
    if (length > 0 && first > ' ' && first != 0x7f) {
        // The bytes are treated as Latin-1 and converted to UTF-8.
        result.Text = Latin1ToUtf8(std::string_view(buffer, static_cast<std::size_t>(length)));
        result.IsText = true;
    } else if (const char* name = KeyName(keysym)) {
        result.Text = name;
    }
    return result;
}

X11Input::~X11Input() {
    // The contexts are destroyed before the input method they belong to is closed.
    for (const auto& [xid, context] : contexts_) XDestroyIC(context);
    if (inputMethod_ != nullptr) XCloseIM(inputMethod_);
}

XIC X11Input::InputContext(XWindowId xid, bool active) {
    // The attempt is made only once, so a failed open is not retried at every key and every later
    // call returns null.
    if (!inputMethodTried_) {
        // Xlib's locale, which the input method stands on, is loaded at the first key.
        inputMethodTried_ = true;
        if (XSupportsLocale()) XSetLocaleModifiers("");
        inputMethod_ = XOpenIM(x_.display, nullptr, nullptr, nullptr);
    }
    if (inputMethod_ == nullptr) return nullptr;
    // The map makes contexts lazily, one per window. On failure the entry is erased, so the map
    // never holds a null context.
    XIC& context = contexts_[xid];
    if (context == nullptr) {
        context = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                            XNClientWindow, xid, XNFocusWindow, xid, nullptr);
        if (context == nullptr) {
            contexts_.erase(xid);
            return nullptr;
        }
        // A new context would miss the window's earlier FocusIn, so it takes focus here when the
        // window is already active.
        if (active) XSetICFocus(context);
    }
    return context;
}

void X11Input::SetFocus(XWindowId xid, bool focused) {
    const auto it = contexts_.find(xid);
    // A window that has had no key press has no context yet; InputContext gives it focus when it
    // is made.
    if (it == contexts_.end()) return;
    if (focused) {
        XSetICFocus(it->second);
    } else {
        XUnsetICFocus(it->second);
    }
}

void X11Input::Forget(XWindowId xid) {
    const auto it = contexts_.find(xid);
    if (it == contexts_.end()) return;
    XDestroyIC(it->second);
    contexts_.erase(it);
}

bool X11Input::Filters(XEvent& event) {
    // Key presses are left to OnKey, which filters them only after it has made the window's input
    // context.
    return event.type != KeyPress && inputMethod_ != nullptr && XFilterEvent(&event, 0);
}

// The click count of a press: a second press of the same button on the same window within the
// double-click time and distance is a double click; a third starts over.
int X11Input::CountClicks(WindowId id, unsigned button, XTime at, int xRoot, int yRoot) {
    // With presses at t=1000 at (10,10) and t=1400 at (12,13), the second press counts as 2. A
    // third press at t=1600 sees Clicks == 2 and counts as 1.
    const bool repeat = lastPress_.Window == id && lastPress_.Button == button &&
                        lastPress_.Clicks == 1 && at - lastPress_.At <= kDoubleClickMilliseconds &&
                        std::abs(xRoot - lastPress_.X) <= kDoubleClickDistance &&
                        std::abs(yRoot - lastPress_.Y) <= kDoubleClickDistance;
    lastPress_ = {id, button, at, xRoot, yRoot, repeat ? 2 : 1};
    return lastPress_.Clicks;
}

std::optional<Message> X11Input::OnButton(WindowId id, const XEvent& event) {
    const XButtonEvent& e = event.xbutton;
    const bool press = e.type == ButtonPress;
    Message m;
    m.Window = id;
    m.Pos = {e.x, e.y};
    m.Modifiers = ModifiersOf(e.state);
    // Button 4 is a notch up (+kWheelNotch) and button 5 a notch down. Their releases make no
    // message.
    if (e.button == Button4 || e.button == Button5) {
        if (!press) return std::nullopt;
        m.Kind = MessageKind::MouseWheel;
        m.WheelDelta = e.button == Button4 ? kWheelNotch : -kWheelNotch;
        return m;
    }
    switch (e.button) {
        case Button1:
            m.Button = MouseButton::Left;
            break;
        case Button2:
            m.Button = MouseButton::Middle;
            break;
        case Button3:
            m.Button = MouseButton::Right;
            break;
        default:
            return std::nullopt;
    }
    m.Kind = press ? MessageKind::MouseDown : MessageKind::MouseUp;
    // Only presses carry a click count; releases keep the Message default.
    if (press) m.Clicks = CountClicks(id, e.button, e.time, e.x_root, e.y_root);
    return m;
}

Message X11Input::OnMotion(WindowId id, const XEvent& event) {
    Message m;
    m.Kind = MessageKind::MouseMove;
    m.Window = id;
    m.Pos = {event.xmotion.x, event.xmotion.y};
    m.Modifiers = ModifiersOf(event.xmotion.state);
    return m;
}

std::vector<Message> X11Input::OnKey(WindowId id, XWindowId xid, bool active, XEvent& event) {
    XKeyEvent& e = event.xkey;
    const bool press = e.type == KeyPress;
    std::vector<Message> out;
    Message m;
    m.Window = id;
    m.Modifiers = ModifiersOf(e.state);
    KeySym keysym = 0;
    std::string text;
    if (press) {
        XIC ic = InputContext(xid, active);
        // While the input method composes, it takes the press, and the key yields no messages at
        // all.
        if (ic != nullptr && XFilterEvent(&event, 0)) return out;
        char buffer[64];
        if (ic != nullptr) {
            Status status = 0;
            int length = Xutf8LookupString(ic, &e, buffer, static_cast<int>(sizeof buffer), &keysym,
                                           &status);
            // On overflow the first call returns the length it needs; the second call fills a
            // string of exactly that size.
            if (status == XBufferOverflow) {
                text.resize(static_cast<std::size_t>(length));
                length = Xutf8LookupString(ic, &e, text.data(), length, &keysym, &status);
            } else if (status == XLookupChars || status == XLookupBoth) {
                text.assign(buffer, static_cast<std::size_t>(length));
            }
            // The keysym and the text are kept only when the status says they were filled.
            if (status != XLookupKeySym && status != XLookupBoth) keysym = 0;
            if (status != XLookupChars && status != XLookupBoth) text.clear();
        } else {
            const int length =
                XLookupString(&e, buffer, static_cast<int>(sizeof buffer), &keysym, nullptr);
            text = Latin1ToUtf8(std::string_view(buffer, static_cast<std::size_t>(length)));
        }
    } else {
        // A release types nothing, so only its unshifted keysym is looked up.
        keysym = XLookupKeysym(&e, 0);
    }
    // Shifted digits and other layouts' letters give the key's first keysym instead.
    m.KeyCode = KeyOfKeysym(keysym);
    // For example, Shift+1 gives the keysym exclam, which has no key; index 0 then gives XK_1, so
    // the key is '1'.
    if (m.KeyCode == Key{}) m.KeyCode = KeyOfKeysym(XLookupKeysym(&e, 0));
    if (keysym == XK_ISO_Left_Tab) m.Modifiers |= kShift;
    if (m.KeyCode != Key{}) {
        m.Kind = press ? MessageKind::KeyDown : MessageKind::KeyUp;
        out.push_back(m);
    }
    // As on the desktop, Alt with a key is a command, not typing; Delete types nothing and
    // Shift+Tab a tab.
    if ((m.Modifiers & kAlt) != 0 || keysym == XK_Delete || keysym == XK_KP_Delete) return out;
    if (keysym == XK_ISO_Left_Tab && text.empty()) text = "\t";
    // Each code point becomes its own Char message. For example, "é" is two UTF-8 bytes, so
    // DecodeUtf8 steps i by 2 and one Char of 0xE9 is sent.
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Unit unit = DecodeUtf8(text, i);
        Message c;
        c.Kind = MessageKind::Char;
        c.Window = id;
        c.Char = unit.CodePoint;
        c.Modifiers = m.Modifiers;
        out.push_back(c);
        i += unit.Length;
    }
    return out;
}

}  // namespace spanly
