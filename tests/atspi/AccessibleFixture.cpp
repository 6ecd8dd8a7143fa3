// A small window on the X11 backend with an accessibility tree of each kind the bridge serves,
// for the tests that read and drive the bridge with a real AT-SPI2 client: a caption that labels
// a live count, a table of a header row and two rows of cells, a number field with its range and
// two step buttons, and a button that opens and closes a list (its own popup window) and one
// that removes a node. The requests change the model as a control would, and each change
// raises its events, so the client sees what it asked for. Standard output says "ready" once
// the window is up; the window's close ends it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/accessibility/AccessibleNode.h"
#include "platform/x11/X11Platform.h"

namespace spanly {
namespace {

class Fixture final : public WindowHandler {
  public:
    explicit Fixture(X11Platform& platform) : platform_(platform) {
        WindowParams params;
        params.Caption = "Fixture";
        params.Position = {40, 40};
        params.ClientSize = {300, 200};
        window_ = platform.OpenWindow(params, this);
        Build();
        root_.ExposeIn(window_);
        platform.ShowWindow(window_, ShowState::Normal);
        root_.Raise(AccessibilityEventKind::WindowShown);
    }

    bool HandleMessage(const Message& m) override {
        switch (m.Kind) {
            case MessageKind::Paint:
                platform_.BeginPaint(m.Window, m.Area).FillRect(m.Area, Color{255, 255, 255});
                platform_.EndPaint(m.Window);
                break;
            case MessageKind::Activate:
                root_.SetState(AccessibleState::Active, true);
                root_.Raise(AccessibilityEventKind::WindowActivated);
                Focus(table_);
                break;
            case MessageKind::AccessibilityRequest:
                AccessibleNode::CarryOut(m.Window, m.Request);
                break;
            case MessageKind::Close:
                platform_.PostQuitMessage(0);
                break;
            default:
                break;
        }
        return true;
    }

  private:
    static void Place(AccessibleNode& node, const Rect& bounds, AccessibleStates states) {
        node.SetBounds(bounds);
        states.Set(AccessibleState::Enabled, true);
        states.Set(AccessibleState::Visible, true);
        states.Set(AccessibleState::Showing, true);
        node.SetStates(states);
    }

    void Build() {
        root_.SetName("Fixture");
        Place(root_, {0, 0, 300, 200}, {});
        caption_.SetName("Days");
        caption_.SetText("Days");
        Place(caption_, {10, 10, 60, 24}, {});
        count_.SetName("0");
        count_.SetText("0");
        count_.SetLive(AccessibleLive::Polite);
        Place(count_, {70, 10, 100, 24}, {});
        caption_.SetRelations({{AccessibleRelationKind::LabelFor, {count_.Id()}}});
        count_.SetRelations({{AccessibleRelationKind::LabelledBy, {caption_.Id()}}});
        root_.AppendChild(caption_);
        root_.AppendChild(count_);

        table_.SetName("Days of the week");
        table_.SetTableShape({3, 2, 1});
        Place(table_, {10, 40, 110, 130},
              {AccessibleState::Focusable, AccessibleState::ManagesDescendants});
        table_.OnRequest = [this](const AccessibleRequest& r) {
            if (r.Kind == AccessibleRequestKind::SelectChild) Select(table_.Child(r.Index));
            if (r.Kind == AccessibleRequestKind::GrabFocus) Focus(table_);
        };
        const char* names[6] = {"Mo", "Tu", "1 March", "2 March", "8 March", "9 March"};
        for (int i = 0; i < 6; ++i) {
            const bool header = i < 2;
            auto cell = std::make_unique<AccessibleNode>(header ? AccessibleRole::ColumnHeader
                                                                : AccessibleRole::TableCell);
            cell->SetName(names[i]);
            cell->SetText(header ? names[i] : std::string(names[i]).substr(0, 1));
            cell->SetCellPosition(AccessibleCellPosition{i / 2, i % 2});
            Place(*cell, Rect::FromBounds(10 + 55 * (i % 2), 40 + 40 * (i / 2), 55, 40),
                  header ? AccessibleStates{} : AccessibleStates{AccessibleState::Selectable});
            table_.AppendChild(*cell);
            cells_.push_back(std::move(cell));
        }
        root_.AppendChild(table_);
        table_.SelectOnly(table_.Child(2));
        table_.SetActiveDescendant(table_.Child(2));

        year_.SetName("Year");
        Place(year_, {130, 40, 80, 24},
              {AccessibleState::Focusable, AccessibleState::Editable, AccessibleState::SingleLine});
        SetYear(2000);
        year_.OnRequest = [this](const AccessibleRequest& r) {
            if (r.Kind == AccessibleRequestKind::SetValue) SetYear(static_cast<int>(r.Value));
            if (r.Kind == AccessibleRequestKind::GrabFocus) Focus(year_);
        };
        for (int i = 0; i < 2; ++i) {
            AccessibleNode& step = i == 0 ? up_ : down_;
            step.SetName(i == 0 ? "Up" : "Down");
            Place(step, Rect::FromBounds(210, 40 + 12 * i, 16, 12), {});
            step.SetActions({{"press", i == 0 ? "Next year" : "Previous year", ""}});
            step.OnRequest = [this, i](const AccessibleRequest& r) {
                if (r.Kind == AccessibleRequestKind::DoAction && r.Index == 0) {
                    SetYear(static_cast<int>(year_.Value()->Current) + (i == 0 ? 1 : -1));
                }
            };
            year_.AppendChild(step);
        }
        root_.AppendChild(year_);

        opener_.SetName("Months");
        Place(opener_, {130, 80, 120, 24},
              {AccessibleState::Focusable, AccessibleState::Expandable, AccessibleState::HasPopup});
        opener_.SetActions({{"press", "Open or close the list", "Alt+Down"}});
        opener_.OnRequest = [this](const AccessibleRequest& r) {
            if (r.Kind == AccessibleRequestKind::DoAction && r.Index == 0) Toggle();
        };
        root_.AppendChild(opener_);
    }

    void SetYear(int year) {
        if (year < 1900 || year > 2500) return;
        year_.SetText(std::to_string(year));
        year_.SetValue(AccessibleValue{static_cast<double>(year), 1900, 2500, 1},
                       std::to_string(year));
        count_.SetText(std::to_string(year - 2000));
        count_.SetName(std::to_string(year - 2000));
    }

    void Select(AccessibleNode* cell) {
        if (cell == nullptr || !cell->Has(AccessibleState::Selectable)) return;
        table_.SelectOnly(cell);
        table_.SetActiveDescendant(cell);
        count_.SetText(cell->Name());
        count_.SetName(cell->Name());
    }

    void Focus(AccessibleNode& node) {
        for (AccessibleNode* n : {&table_, &year_, &opener_}) {
            if (n != &node) n->SetState(AccessibleState::Focused, false);
        }
        node.SetState(AccessibleState::Focused, true);
        node.Raise(AccessibilityEventKind::Focus);
    }

    // Opens the list in a popup window of its own, or closes it and lets its nodes go.
    void Toggle() {
        if (list_) {
            opener_.SetState(AccessibleState::Expanded, false);
            const WindowId popup = list_->Window();
            opener_.RemoveChild(*list_);
            list_->ExposeIn(kNoWindow);
            items_.clear();
            list_.reset();
            platform_.DestroyWindow(popup);
            return;
        }
        WindowParams params;
        params.Kind = WindowKind::Popup;
        params.Owner = window_;
        params.Position = platform_.ClientToScreen(window_, {130, 104});
        params.ClientSize = {120, 60};
        const WindowId popup = platform_.OpenWindow(params, this);
        list_ = std::make_unique<AccessibleNode>(AccessibleRole::List);
        Place(*list_, {0, 0, 120, 60}, {});
        for (const char* name : {"January", "February", "March"}) {
            auto item = std::make_unique<AccessibleNode>(AccessibleRole::ListItem);
            item->SetName(name);
            item->SetText(name);
            Place(*item, Rect::FromBounds(0, 20 * static_cast<int>(items_.size()), 120, 20),
                  {AccessibleState::Selectable});
            list_->AppendChild(*item);
            items_.push_back(std::move(item));
        }
        list_->ExposeIn(popup);
        opener_.AppendChild(*list_);
        opener_.SetState(AccessibleState::Expanded, true);
        platform_.ShowWindow(popup, ShowState::Normal);
    }

    X11Platform& platform_;
    WindowId window_ = kNoWindow;
    AccessibleNode root_{AccessibleRole::Window};
    AccessibleNode caption_{AccessibleRole::Label};
    AccessibleNode count_{AccessibleRole::Label};
    AccessibleNode table_{AccessibleRole::Table};
    std::vector<std::unique_ptr<AccessibleNode>> cells_;
    AccessibleNode year_{AccessibleRole::SpinButton};
    AccessibleNode up_{AccessibleRole::PushButton};
    AccessibleNode down_{AccessibleRole::PushButton};
    AccessibleNode opener_{AccessibleRole::ComboBox};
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
        while (!platform.PeekNextMessage(m)) platform.WaitMessage();
        if (m.Kind == spanly::MessageKind::Quit) return m.Code;
        platform.DispatchToWindow(m);
    }
}
