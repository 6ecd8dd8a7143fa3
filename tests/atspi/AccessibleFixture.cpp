// A small window on the X11 backend that exposes the sample accessibility tree, for the tests
// that read and drive the bridge with a real AT-SPI2 client. The requests change the model as
// the sample tree's controls would, and the month list opens in a popup window of its own and
// closes again, its nodes let go. Each change raises its events, so the client sees what it
// asked for. The Insert key disables the date picker, as a box would leave it, and enables it
// again. Standard output says "ready" once the window is up; the window's close ends it.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/accessibility/AccessibleNode.h"
#include "platform/x11/X11Platform.h"
#include "tests/platform/accessibility/SampleTree.h"

namespace spanly {
namespace {

class Fixture final : public WindowHandler {
  public:
    explicit Fixture(X11Platform& platform) : platform_(platform) {
        WindowParams params;
        params.Caption = "Fixture";
        params.Position = {40, 40};
        params.ClientSize = {336, 369};
        window_ = platform.Windows().OpenWindow(params, this);
        tree_.Month.OnRequest = [this](const AccessibleRequest& r) {
            if (r.Kind == AccessibleRequestKind::DoAction && r.Index == 0) Toggle();
        };
        tree_.Root.ExposeIn(window_);
        platform.Windows().ShowWindow(window_, ShowState::Normal);
        tree_.Root.Raise(AccessibilityEventKind::WindowShown);
    }

    bool HandleMessage(const Message& m) override {
        switch (m.Kind) {
            case MessageKind::Paint:
                platform_.Drawing()
                    .BeginPaint(m.Window, m.Area)
                    .FillRect(m.Area, Color{255, 255, 255});
                platform_.Drawing().EndPaint(m.Window);
                break;
            case MessageKind::Activate:
                tree_.Root.SetState(AccessibleState::Active, true);
                tree_.Root.Raise(AccessibilityEventKind::WindowActivated);
                tree_.Focus(tree_.Table);
                break;
            case MessageKind::KeyDown:
                if (m.KeyCode == Key::Insert) {
                    tree_.Picker.SetState(AccessibleState::Enabled,
                                          !tree_.Picker.Has(AccessibleState::Enabled));
                }
                break;
            case MessageKind::AccessibilityRequest:
                AccessibleNode::CarryOut(m.Window, m.Request);
                break;
            case MessageKind::Close:
                platform_.Loop().PostQuitMessage(0);
                break;
            default:
                break;
        }
        return true;
    }

  private:
    // Opens the list in a popup window of its own below the month box, or closes it and lets
    // its nodes go.
    void Toggle() {
        AccessibleNode& month = tree_.Month;
        if (list_) {
            month.SetState(AccessibleState::Expanded, false);
            const WindowId popup = list_->Window();
            month.RemoveChild(*list_);
            list_->ExposeIn(kNoWindow);
            items_.clear();
            list_.reset();
            platform_.Windows().DestroyWindow(popup);
            return;
        }
        const Rect box = month.Bounds();
        WindowParams params;
        params.Kind = WindowKind::Popup;
        params.Owner = window_;
        params.Position = platform_.Windows().ClientToScreen(window_, {box.Left, box.Bottom});
        params.ClientSize = {box.Width(), 60};
        const WindowId popup = platform_.Windows().OpenWindow(params, this);
        list_ = std::make_unique<AccessibleNode>(AccessibleRole::List);
        list_->SetBounds({0, 0, box.Width(), 60});
        list_->SetStates(
            {AccessibleState::Enabled, AccessibleState::Visible, AccessibleState::Showing});
        for (const char* name : {"Январь", "Февраль", "Март"}) {
            auto item = std::make_unique<AccessibleNode>(AccessibleRole::ListItem);
            item->SetName(name);
            item->SetText(name);
            item->SetBounds(
                Rect::FromBounds(0, 20 * static_cast<int>(items_.size()), box.Width(), 20));
            item->SetStates({AccessibleState::Enabled, AccessibleState::Visible,
                             AccessibleState::Showing, AccessibleState::Selectable});
            list_->AppendChild(*item);
            items_.push_back(std::move(item));
        }
        list_->ExposeIn(popup);
        month.AppendChild(*list_);
        month.SetState(AccessibleState::Expanded, true);
        platform_.Windows().ShowWindow(popup, ShowState::Normal);
    }

    X11Platform& platform_;
    WindowId window_ = kNoWindow;
    SampleTree tree_;
    std::unique_ptr<AccessibleNode> list_;
    std::vector<std::unique_ptr<AccessibleNode>> items_;
};

}  // namespace
}  // namespace spanly

int main() {
    spanly::X11Platform platform;
    spanly::Fixture fixture(platform);
    std::puts("ready");
    std::fflush(stdout);
    spanly::Message m;
    for (;;) {
        while (!platform.Loop().PeekNextMessage(m)) platform.Loop().WaitMessage();
        if (m.Kind == spanly::MessageKind::Quit) return m.Code;
        platform.Loop().DispatchToWindow(m);
    }
}
