/*
 * Shows a modal error box with an icon, the text and one OK button, drawn by the program on its
 * own window. Run splits and measures the text, builds a BoxWindow from the Layout, disables the
 * owner or every top-level window through ModalScope, opens and shows the window, then pumps the
 * event loop itself until the box reports closed. WindowGuard withdraws the accessible tree and
 * destroys the window before the disabled windows come back, and a quit taken meanwhile is posted
 * again afterwards.
 */
#include "platform/common/OwnMessageBox.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/ModalScope.h"
#include "platform/PaintScope.h"
#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/accessibility/AccessibleNode.h"
#include "platform/appearance/FocusMark.h"

namespace spanly {
namespace {

constexpr int kMargin = 11;  // around the icon, the text and the button
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;    // between the icon and the text
constexpr int kButtonGap = 12;  // between the text and the button
constexpr Size kButtonSize{75, 23};

// The error icon: a red disc with a dark rim and a white cross, smoothed at its edges by
// sampling each pixel 4 x 4 times.
Bitmap ErrorIcon() {
    constexpr int kSamples = 4;
    constexpr double kCentre = kIconSize / 2.0;
    constexpr double kRadius = 15.0;
    constexpr double kRim = 1.2;
    constexpr double kArm = 8.0;        // half the length of each bar of the cross
    constexpr double kHalfWidth = 2.0;  // half the width of each bar
    // Pixels are packed with alpha in the top byte, then red, green and blue, filled row by row.
    Bitmap icon{kIconSize, kIconSize, {}};
    icon.Pixels.reserve(kIconSize * kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample points sit at the centres of a 4 x 4 grid in the pixel, measured from
                    // the icon's centre at (16, 16).
                    const double px = x + (sx + 0.5) / kSamples - kCentre;
                    const double py = y + (sy + 0.5) / kSamples - kCentre;
                    const double distance = std::hypot(px, py);
                    if (distance > kRadius) continue;
                    ++covered;
                    // Distances along and across the two diagonals.
                    const double along1 = std::abs(px + py) / std::sqrt(2.0);
                    const double across1 = std::abs(px - py) / std::sqrt(2.0);
                    // One bar runs along the line px = py and the other along px = -py. Each
                    // reaches at most 2 pixels from its line and 8 pixels each way from the
                    // centre.
                    const bool cross = (across1 <= kHalfWidth && along1 <= kArm) ||
                                       (along1 <= kHalfWidth && across1 <= kArm);
                    if (cross) {
                        r += 255, g += 255, b += 255;
                    } else if (distance > kRadius - kRim) {
                        r += 128;
                    } else {
                        // A little lighter toward the top left, as lit from there.
                        const double light = std::clamp(0.5 - (px + py) / (4 * kRadius), 0.0, 1.0);
                        // At the centre, light is 0.5, giving red 227.5 and green and blue 15.
                        // Within the disc it stays between about 0.15 and 0.85.
                        r += 200 + 55 * light, g += 30 * light, b += 30 * light;
                    }
                }
            }
            std::uint32_t pixel = 0;
            if (covered > 0) {
                // Colour is averaged over the covered samples only, and alpha carries the
                // coverage: 8 of 16 samples give alpha 8 * 255 / 16 = 127.
                const auto channel = [covered](double sum) {
                    return static_cast<std::uint32_t>(std::lround(sum / covered));
                };
                const auto alpha =
                    static_cast<std::uint32_t>(covered * 255 / (kSamples * kSamples));
                pixel = (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
            }
            icon.Pixels.push_back(pixel);
        }
    }
    return icon;
}

// Splits at each \n and drops one \r before it, so "a\r\nb" gives "a" and "b". Every split yields
// a line, so a trailing \n gives a last empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

// What an assistive client is told OK's action does: the program's words, from its resource
// "BoxCloseAction", or plain English where it gives none.
std::string CloseActionDescription(const SystemFacts& facts) {
    const std::optional<std::string_view> words = facts.FindNamedResource("BoxCloseAction");
    if (!words) return "Close";
    std::string_view text = *words;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
}

// Where everything of the box goes, in client coordinates, worked out from the measured text.
struct Layout {
    Font TextFont;
    int LineHeight = 0;
    Point IconAt;
    Point TextAt;
    Rect Button;
    Size Client;
};

Layout MeasureLayout(Canvas& measure, const std::vector<std::string>& lines) {
    Layout layout;
    layout.LineHeight = measure.Metrics(layout.TextFont).Height;
    int textWidth = 0;
    for (const std::string& line : lines) {
        textWidth = std::max(textWidth, measure.TextExtent(line, layout.TextFont).Width);
    }
    const int textHeight = layout.LineHeight * static_cast<int>(lines.size());
    layout.IconAt = {kMargin, kMargin};
    // Text shorter than the icon sits at the icon's middle.
    layout.TextAt = {kMargin + kIconSize + kIconGap,
                     kMargin + std::max(0, (kIconSize - textHeight) / 2)};
    const int contentBottom = std::max(kMargin + kIconSize, layout.TextAt.Y + textHeight);
    // The text's right side gets kIconGap as well as kMargin, and the box is never narrower than
    // the button and its margins, 97. In the example, the width is 55 + 200 + 11 + 12 = 278 and
    // the height is max(43, 33) + 12 + 23 + 11 = 89.
    layout.Client.Width =
        std::max(layout.TextAt.X + textWidth + kMargin + kIconGap, kButtonSize.Width + 2 * kMargin);
    layout.Client.Height = contentBottom + kButtonGap + kButtonSize.Height + kMargin;
    layout.Button = OwnMessageBox::OkButton(layout.Client);
    return layout;
}

// The outer corner for the box: centred over its owner when the owner shows an area, else on
// the screen.
Point Placement(const WindowSystem& windows, const SystemFacts& facts, WindowId owner,
                Size client) {
    const Size screen = facts.ScreenSize();
    Rect over = Rect::FromBounds(0, 0, screen.Width, screen.Height);
    // A hidden owner, or one whose client area is empty on either side, leaves the box centred on
    // the screen.
    if (owner != kNoWindow && windows.IsWindowVisible(owner)) {
        const Size ownerSize = windows.ClientSize(owner);
        if (ownerSize.Width > 0 && ownerSize.Height > 0) {
            const Point origin = windows.ClientToScreen(owner, {});
            over = Rect::FromBounds(origin.X, origin.Y, ownerSize.Width, ownerSize.Height);
        }
    }
    // The corner is never negative. For example, a 278 x 89 box on a 1024 x 768 screen goes to
    // (373, 339).
    return {std::max(0, over.Left + (over.Width() - client.Width) / 2),
            std::max(0, over.Top + (over.Height() - client.Height) / 2)};
}

// The box's window: paints itself and tracks the OK button until the box is to close. To an
// assistive client it is an alert with its text and its OK button, which has the focus.
class BoxWindow final : public WindowHandler {
  public:
    BoxWindow(WindowSystem& windows, Graphics& drawing, const SystemFacts& facts,
              std::string_view caption, std::string_view text, std::vector<std::string> lines,
              Layout layout)
        : windows_(windows),
          drawing_(drawing),
          lines_(std::move(lines)),
          layout_(std::move(layout)) {
        alert_.SetName(std::string(caption));
        alert_.SetStates({AccessibleState::Modal, AccessibleState::Enabled,
                          AccessibleState::Visible, AccessibleState::Showing});
        alert_.SetBounds({0, 0, layout_.Client.Width, layout_.Client.Height});
        text_.SetName(std::string(text));
        text_.SetText(std::string(text));
        text_.SetStates(
            {AccessibleState::Enabled, AccessibleState::Visible, AccessibleState::Showing,
             AccessibleState::ReadOnly,
             lines_.size() > 1 ? AccessibleState::MultiLine : AccessibleState::SingleLine});
        // The label's bounds are given as left, top, right and bottom, ending at the last line's
        // bottom. In the example layout the right edge is 278 - 11 - 12 = 255, which is 55 + 200,
        // the end of the widest line.
        text_.SetBounds({layout_.TextAt.X, layout_.TextAt.Y,
                         layout_.Client.Width - kMargin - kIconGap,
                         layout_.TextAt.Y + layout_.LineHeight * static_cast<int>(lines_.size())});
        ok_.SetName("OK");
        ok_.SetStates({AccessibleState::Enabled, AccessibleState::Visible, AccessibleState::Showing,
                       AccessibleState::Focusable, AccessibleState::Default});
        ok_.SetBounds(layout_.Button);
        ok_.SetActions({{"press", CloseActionDescription(facts), "Enter"}});
        // The press action, index 0, closes the box as the keys do; other requests change nothing
        // here.
        ok_.OnRequest = [this](const AccessibleRequest& request) {
            if (request.Kind == AccessibleRequestKind::DoAction && request.Index == 0) {
                closed_ = true;
            }
        };
        alert_.AppendChild(text_);
        alert_.AppendChild(ok_);
    }

    void SetWindow(WindowId window) {
        window_ = window;
        // The accessible tree is exposed in the window only once the window exists.
        alert_.ExposeIn(window);
    }
    bool Closed() const { return closed_; }
    // The box's tree goes from the assistive clients, before its window.
    void Withdraw() {
        // The destroy event is raised while the tree is still exposed, and the tree is then taken
        // from the window.
        alert_.Raise(AccessibilityEventKind::WindowDestroyed);
        alert_.ExposeIn(kNoWindow);
    }
    void Shown() const { alert_.Raise(AccessibilityEventKind::WindowShown); }

    bool HandleMessage(const Message& message) override {
        switch (message.Kind) {
            case MessageKind::Activate:
            case MessageKind::Deactivate: {
                const bool active = message.Kind == MessageKind::Activate;
                // Activation also moves the accessible focus to OK, the box's only control, and
                // deactivation takes it away.
                alert_.SetState(AccessibleState::Active, active);
                alert_.Raise(active ? AccessibilityEventKind::WindowActivated
                                    : AccessibilityEventKind::WindowDeactivated);
                ok_.SetState(AccessibleState::Focused, active);
                if (active) ok_.Raise(AccessibilityEventKind::Focus);
                break;
            }
            case MessageKind::AccessibilityRequest:
                AccessibleNode::CarryOut(window_, message.Request);
                break;
            case MessageKind::Paint: {
                const PaintScope paint(drawing_, window_, message.Area);
                Paint(paint.Canvas());
                break;
            }
            case MessageKind::KeyDown:
                // Return, Escape and Space all close the box.
                if (message.KeyCode == Key::Return || message.KeyCode == Key::Escape ||
                    message.KeyCode == Key::Space) {
                    closed_ = true;
                }
                break;
            case MessageKind::Close:
                closed_ = true;
                break;
            case MessageKind::MouseDown:
                // Only a left press on the button starts tracking. The capture keeps later moves
                // and the release coming to this window when the pointer leaves it.
                if (message.Button == MouseButton::Left && layout_.Button.Contains(message.Pos)) {
                    tracking_ = true;
                    windows_.SetCapture(window_);
                    SetPressed(true);
                }
                break;
            case MessageKind::MouseMove:
                // While tracking, the button is drawn pushed in only while the pointer is over it.
                if (tracking_) SetPressed(layout_.Button.Contains(message.Pos));
                break;
            case MessageKind::MouseUp:
                if (tracking_ && message.Button == MouseButton::Left) {
                    EndTracking();
                    // Releasing over the button closes the box; releasing elsewhere cancels the
                    // press and leaves the box open.
                    closed_ = layout_.Button.Contains(message.Pos);
                }
                break;
            case MessageKind::CancelMode:
            case MessageKind::CaptureLost:
                // A cancel or a lost capture ends tracking without closing.
                if (tracking_) EndTracking();
                break;
            default:
                break;
        }
        return true;
    }

  private:
    void EndTracking() {
        tracking_ = false;
        // The capture is released only if this window still holds it.
        if (windows_.Capture() == window_) windows_.ReleaseCapture();
        SetPressed(false);
    }

    void SetPressed(bool pressed) {
        // Repaints only on a change, and only the button's area.
        if (pressed == pressed_) return;
        pressed_ = pressed;
        drawing_.InvalidateRect(window_, layout_.Button);
    }

    void Paint(Canvas& canvas) {
        const Color face = drawing_.SystemColor(SysColor::BtnFace);
        const Color text = drawing_.SystemColor(SysColor::WindowText);
        canvas.FillRect({0, 0, layout_.Client.Width, layout_.Client.Height}, face);
        canvas.DrawBitmap(icon_, layout_.IconAt);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const int y = layout_.TextAt.Y + static_cast<int>(i) * layout_.LineHeight;
            canvas.DrawTextRun({layout_.TextAt.X, y}, lines_[i], layout_.TextFont, text);
        }

        // The default button: a dark outline around a raised edge, or a flat shadow when it is
        // held down, and the focus frame inside.
        const Rect button = layout_.Button;
        // The button's outer pixel ring is the dark outline. The inner rectangle holds the face
        // and, when pressed, a one-pixel shadow on all four sides in place of the raised edge.
        const Rect inner = button.Inflate(-1, -1);
        canvas.FillRect(button, drawing_.SystemColor(SysColor::DkShadow3D));
        canvas.FillRect(inner, face);
        if (pressed_) {
            const Color shadow = drawing_.SystemColor(SysColor::BtnShadow);
            canvas.FillRect({inner.Left, inner.Top, inner.Right, inner.Top + 1}, shadow);
            canvas.FillRect({inner.Left, inner.Bottom - 1, inner.Right, inner.Bottom}, shadow);
            canvas.FillRect({inner.Left, inner.Top, inner.Left + 1, inner.Bottom}, shadow);
            canvas.FillRect({inner.Right - 1, inner.Top, inner.Right, inner.Bottom}, shadow);
        } else {
            canvas.DrawEdge(inner, Edge::Raised);
        }
        const Size label = canvas.TextExtent("OK", layout_.TextFont);
        // The label moves 1 pixel right and down while pressed, so it looks pushed in.
        const int shift = pressed_ ? 1 : 0;
        canvas.DrawTextRun({button.Left + (button.Width() - label.Width) / 2 + shift,
                            button.Top + (button.Height() - label.Height) / 2 + shift},
                           "OK", layout_.TextFont, drawing_.SystemColor(SysColor::BtnText));
        DrawFocusMark(drawing_, canvas, button.Inflate(-4, -4), face, face);
    }

    WindowSystem& windows_;
    Graphics& drawing_;
    const std::vector<std::string> lines_;
    const Layout layout_;
    // Rendered once when the box is made and reused by each paint.
    const Bitmap icon_ = ErrorIcon();
    WindowId window_ = kNoWindow;
    AccessibleNode alert_{AccessibleRole::Alert};
    AccessibleNode text_{AccessibleRole::Label};
    AccessibleNode ok_{AccessibleRole::PushButton};
    bool tracking_ = false;  // the left button went down on OK and is still held
    bool pressed_ = false;   // OK is drawn pushed in
    bool closed_ = false;
};

// The tree is withdrawn before the window is destroyed, so no assistive client sees a tree whose
// window is gone. A window that was never opened, kNoWindow, is not destroyed.
struct WindowGuard {
    WindowSystem& windows;
    BoxWindow& box;
    WindowId window;
    ~WindowGuard() {
        box.Withdraw();
        if (window != kNoWindow) windows.DestroyWindow(window);
    }
};

}  // namespace

// Centred across the client, with its bottom kMargin above the client's bottom: a 278 x 89 client
// puts it at (101, 55).
Rect OwnMessageBox::OkButton(Size client) {
    return Rect::FromBounds((client.Width - kButtonSize.Width) / 2,
                            client.Height - kMargin - kButtonSize.Height, kButtonSize.Width,
                            kButtonSize.Height);
}

void OwnMessageBox::Run(WindowId owner, std::string_view caption, std::string_view text) {
    std::vector<std::string> lines = SplitLines(text);
    const Layout layout = MeasureLayout(drawing_.MeasuringCanvas(), lines);
    BoxWindow box(windows_, drawing_, facts_, caption, text, std::move(lines), layout);

    // Holds the code of a quit message the box's loop takes, to be posted again after the block
    // once ModalScope has re-enabled the windows. Without an owner every top-level window is
    // disabled, and the box's window is opened after that, so it is not among them.
    std::optional<int> quit;
    {
        // The box is modal to its owner, or without one to every other top-level window.
        const ModalScope modal(windows_, owner != kNoWindow ? std::vector<WindowId>{owner}
                                                            : windows_.TopLevelWindows());
        WindowParams params;
        params.Kind = WindowKind::TopLevel;
        params.Owner = owner;
        params.Caption = std::string(caption);
        params.ClientSize = layout.Client;
        params.Position = Placement(windows_, facts_, owner, layout.Client);
        params.Frame = FrameStyle::Dialog;
        params.Icons = {.SystemMenu = true, .Minimize = false, .Maximize = false};
        // The box is the window's handler and is declared outside the block, so the guard destroys
        // the window before the box goes.
        const WindowId window = windows_.OpenWindow(params, &box);
        // The window goes however the loop is left, before the modal windows come back.
        const WindowGuard guard{windows_, box, window};
        box.SetWindow(window);
        windows_.ShowWindow(window, ShowState::Normal);
        box.Shown();

        while (!box.Closed()) {
            Message message;
            // Nothing is queued, so wait for more and look again.
            if (!loop_.PeekNextMessage(message)) {
                loop_.WaitMessage();
                continue;
            }
            // A quit is not dispatched but kept, and the loop is left.
            if (message.Kind == MessageKind::Quit) {
                quit = message.Code;
                break;
            }
            // Input for any other window is dropped while the box is up; paints, timers and other
            // messages still reach their windows.
            if (IsInputMessage(message.Kind) && message.Window != window) continue;
            loop_.DispatchToWindow(message);
        }
    }
    // The quit message belongs to the loop the box was opened from.
    if (quit) loop_.PostQuitMessage(*quit);
}

}  // namespace spanly
