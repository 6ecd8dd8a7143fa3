/*
 * Each node registers itself under a fresh id on construction and leaves the registry on
 * destruction, so requests, relations and the active descendant reach nodes by id. Setters change
 * a field only when the value differs and then raise an event through RaiseEvent, which reaches
 * the installed platform's accessibility service only when the node's tree is exposed in a window.
 * Make-up facts (live, relations, table shape, cell position) can change only while the tree is in
 * no window. ExposeIn tells the service which root stands for which window.
 */
#include "platform/accessibility/AccessibleNode.h"

#include <cmath>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/Utf8.h"
#include "platform/Platform.h"
#include "platform/accessibility/AccessibilityEvent.h"

namespace spanly {
namespace {

// Every node there is, by id; one thread only.
std::unordered_map<AccessibleId, AccessibleNode*>& Registry() {
    static std::unordered_map<AccessibleId, AccessibleNode*> nodes;
    return nodes;
}

AccessibleId NextId() {
    // Ids are handed out by pre-increment, so the first is one past kNoAccessible and no node gets
    // kNoAccessible.
    static AccessibleId next = kNoAccessible;
    // Ids must fit a positive 32-bit child id; a process makes a few hundred nodes.
    if (next == std::numeric_limits<std::int32_t>::max()) throw std::length_error("node ids");
    return ++next;
}

AccessibilityEvent EventOf(AccessibilityEventKind kind) {
    AccessibilityEvent event;
    event.Kind = kind;
    return event;
}

// An event about another node: a child that came or went, the new active descendant.
AccessibilityEvent EventOf(AccessibilityEventKind kind, AccessibleId other, int index = -1) {
    AccessibilityEvent event = EventOf(kind);
    event.Other = other;
    event.Index = index;
    return event;
}

// Sets a fact that belongs to the node's make-up; once the node is in an exposed tree the
// clients have learnt it, and a change then is the owner's mistake.
template <typename Fact>
void SetMakeUp(Fact& fact, Fact value, WindowId window, const char* what) {
    // An equal value is no change and passes even on an exposed node.
    if (value == fact) return;
    // The window passed is Window(), found through the ancestors, so a node under an exposed root
    // counts as exposed too.
    if (window != kNoWindow) {
        throw std::logic_error(std::string("an exposed accessible node's ") + what +
                               " cannot change");
    }
    fact = std::move(value);
}

}  // namespace

AccessibleNode::AccessibleNode(AccessibleRole role) : id_(NextId()), role_(role) {
    Registry().emplace(id_, this);
}

AccessibleNode::~AccessibleNode() {
    // A root exposed in a window is withdrawn from it before the tree is taken apart.
    ExposeIn(kNoWindow);
    // The parent raises ChildRemoved while this node's id is still registered.
    if (parent_ != nullptr) parent_->RemoveChild(*this);
    // Children are unlinked without events and not destroyed here; each becomes the root of a tree
    // of its own.
    for (AccessibleNode* child : children_) child->parent_ = nullptr;
    Registry().erase(id_);
}

AccessibleNode* AccessibleNode::Find(AccessibleId id) {
    const auto it = Registry().find(id);
    return it != Registry().end() ? it->second : nullptr;
}

AccessibleNode* AccessibleNode::Child(int index) const {
    return index >= 0 && index < ChildCount() ? children_[static_cast<std::size_t>(index)]
                                              : nullptr;
}

int AccessibleNode::IndexInParent() const {
    if (parent_ == nullptr) return -1;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

WindowId AccessibleNode::Window() const {
    // The nearest node up the chain that is exposed gives the window; e.g. a day under a calendar
    // under a root exposed in window 5 gets 5.
    for (const AccessibleNode* node = this; node != nullptr; node = node->parent_) {
        if (node->window_ != kNoWindow) return node->window_;
    }
    return kNoWindow;
}

// Kept as an id, so a destroyed descendant reads as null here rather than as a stale pointer.
AccessibleNode* AccessibleNode::ActiveDescendant() const { return Find(activeDescendant_); }

std::vector<AccessibleNode*> AccessibleNode::SelectedChildren() const {
    std::vector<AccessibleNode*> selected;
    for (AccessibleNode* child : children_) {
        if (child->Has(AccessibleState::Selected)) selected.push_back(child);
    }
    return selected;
}

AccessibleNode* AccessibleNode::CellAt(int row, int column) const {
    const AccessibleCellPosition wanted{row, column};
    for (AccessibleNode* child : children_) {
        // The first child with that position wins; a child with no position never matches.
        if (child->cellPosition_ == wanted) return child;
    }
    return nullptr;
}

AccessibleNode* AccessibleNode::ColumnHeader(int column) const {
    // Header cells are looked up in row 0, so a table with header rows keeps them at the top.
    return tableShape_.HeaderRows > 0 ? CellAt(0, column) : nullptr;
}

void AccessibleNode::SetName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    RaiseEvent(EventOf(AccessibilityEventKind::Name));
}

void AccessibleNode::SetDescription(std::string description) {
    if (description == description_) return;
    description_ = std::move(description);
    RaiseEvent(EventOf(AccessibilityEventKind::Description));
}

void AccessibleNode::SetState(AccessibleState state, bool on) {
    if (states_.Has(state) == on) return;
    states_.Set(state, on);
    AccessibilityEvent event = EventOf(AccessibilityEventKind::State);
    event.State = state;
    event.On = on;
    RaiseEvent(std::move(event));
}

void AccessibleNode::SetStates(const AccessibleStates& states) {
    // One SetState per state, so the node raises one State event for each state that flips and
    // none for the rest.
    for (std::size_t i = 0; i < static_cast<std::size_t>(AccessibleState::Count); ++i) {
        const auto state = static_cast<AccessibleState>(i);
        SetState(state, states.Has(state));
    }
}

void AccessibleNode::SetValue(std::optional<AccessibleValue> value, std::string text) {
    if (value == value_ && text == valueText_) return;
    value_ = value;
    valueText_ = std::move(text);
    RaiseEvent(EventOf(AccessibilityEventKind::Value));
}

void AccessibleNode::SetText(std::string text) {
    if (text == text_) return;
    // What changed is what lies between the longest common start and end, cut at characters.
    std::size_t start = 0;
    while (start < text.size() && start < text_.size() && text[start] == text_[start]) ++start;
    while (start > 0 && start < text_.size() && (text_[start] & 0xC0) == 0x80) --start;
    // The start was stepped back to a character's first byte (two characters sharing only their
    // first byte give start 0, not 1); the end count is capped so the common end never overlaps
    // the common start, e.g. "aa" to "aaa" gives start 2, end 0, Removed "" and Inserted "a".
    std::size_t end = 0;
    while (end < text.size() - start && end < text_.size() - start &&
           text[text.size() - 1 - end] == text_[text_.size() - 1 - end]) {
        ++end;
    }
    while (end > 0 && (text_[text_.size() - end] & 0xC0) == 0x80) --end;
    AccessibilityEvent event = EventOf(AccessibilityEventKind::Text);
    // The offset counts code points over the common start of the old text.
    event.Offset = Utf8Length(std::string_view(text_).substr(0, start));
    event.Removed = text_.substr(start, text_.size() - start - end);
    event.Inserted = text.substr(start, text.size() - start - end);
    // The old text is replaced only after Removed was cut from it.
    text_ = std::move(text);
    RaiseEvent(std::move(event));
}

void AccessibleNode::SetCaret(std::optional<int> caret,
                              std::optional<AccessibleTextRange> selection) {
    if (caret == caret_ && selection == textSelection_) return;
    caret_ = caret;
    textSelection_ = selection;
    RaiseEvent(EventOf(AccessibilityEventKind::Caret));
}

void AccessibleNode::SetCharacterBounds(std::vector<Rect> bounds) {
    if (bounds == characterBounds_) return;
    characterBounds_ = std::move(bounds);
    RaiseEvent(EventOf(AccessibilityEventKind::TextBounds));
}

// Live can change only while the node's tree is in no window.
void AccessibleNode::SetLive(AccessibleLive live) { SetMakeUp(live_, live, Window(), "live"); }

void AccessibleNode::SetBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    RaiseEvent(EventOf(AccessibilityEventKind::Bounds));
}

void AccessibleNode::SetActions(std::vector<AccessibleAction> actions) {
    if (actions == actions_) return;
    actions_ = std::move(actions);
    RaiseEvent(EventOf(AccessibilityEventKind::Actions));
}

void AccessibleNode::SetRelations(std::vector<AccessibleRelation> relations) {
    SetMakeUp(relations_, std::move(relations), Window(), "relations");
}

void AccessibleNode::SetActiveDescendant(AccessibleNode* node) {
    // Null clears it; the event carries the new id, kNoAccessible for none.
    const AccessibleId id = node != nullptr ? node->id_ : kNoAccessible;
    if (id == activeDescendant_) return;
    activeDescendant_ = id;
    RaiseEvent(EventOf(AccessibilityEventKind::ActiveDescendant, id));
}

void AccessibleNode::SelectOnly(AccessibleNode* child) {
    if (child != nullptr && child->parent_ != this) return;
    bool changed = false;
    // The old selection goes before the new one comes.
    for (AccessibleNode* c : children_) {
        if (c != child && c->Has(AccessibleState::Selected)) {
            c->SetState(AccessibleState::Selected, false);
            changed = true;
        }
    }
    if (child != nullptr && !child->Has(AccessibleState::Selected)) {
        child->SetState(AccessibleState::Selected, true);
        changed = true;
    }
    // One Selection event on this node, raised after the children's State events.
    if (changed) RaiseEvent(EventOf(AccessibilityEventKind::Selection));
}

void AccessibleNode::SetTableShape(const AccessibleTableShape& shape) {
    SetMakeUp(tableShape_, shape, Window(), "table shape");
}

void AccessibleNode::SetCellPosition(std::optional<AccessibleCellPosition> position) {
    SetMakeUp(cellPosition_, position, Window(), "cell position");
}

void AccessibleNode::InsertChild(int index, AccessibleNode& child) {
    if (&child == this) return;
    // Moving a child from another parent raises ChildRemoved there before ChildAdded here;
    // re-inserting under this parent does the same.
    if (child.parent_ != nullptr) child.parent_->RemoveChild(child);
    // An index out of range is clamped: with two children, -3 inserts first and 99 appends at 2.
    index = std::clamp(index, 0, ChildCount());
    children_.insert(children_.begin() + index, &child);
    child.parent_ = this;
    RaiseEvent(EventOf(AccessibilityEventKind::ChildAdded, child.id_, index));
}

void AccessibleNode::RemoveChild(AccessibleNode& child) {
    const auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end()) return;
    const int index = static_cast<int>(it - children_.begin());
    children_.erase(it);
    child.parent_ = nullptr;
    RaiseEvent(EventOf(AccessibilityEventKind::ChildRemoved, child.id_, index));
}

void AccessibleNode::Raise(AccessibilityEventKind kind) const { RaiseEvent(EventOf(kind)); }

void AccessibleNode::ExposeIn(WindowId window) {
    if (window == window_) return;
    // window_ changes even when no platform is installed; only the service is then left untold.
    const WindowId previous = std::exchange(window_, window);
    if (!Platform::IsInstalled()) return;
    AccessibilityService& service = Platform::Current().Accessibility();
    // The old window's root is withdrawn with null before the new window gets this node.
    if (previous != kNoWindow) service.ExposeAccessibility(previous, nullptr);
    if (window != kNoWindow) service.ExposeAccessibility(window, this);
}

void AccessibleNode::RaiseEvent(AccessibilityEvent event) const {
    // Events of a node in no exposed tree, or with no platform installed, are dropped.
    event.Window = Window();
    if (event.Window == kNoWindow || !Platform::IsInstalled()) return;
    event.Node = id_;
    Platform::Current().Accessibility().RaiseAccessibilityEvent(event);
}

bool AccessibleValue::Takes(double value) const {
    // NaN and infinities are refused, as are values outside Minimum to Maximum.
    if (!std::isfinite(value) || value < Minimum || value > Maximum) return false;
    // A positive Step admits only whole steps from Minimum, e.g. Minimum 0 and Step 5 take 10 but
    // not 12; a Step of zero or less admits any value in range.
    return Step <= 0 || std::fmod(value - Minimum, Step) == 0;
}

bool AccessibleNode::TakesRequests() const {
    // The node and each of its ancestors must be Enabled.
    for (const AccessibleNode* node = this; node != nullptr; node = node->parent_) {
        if (!node->Has(AccessibleState::Enabled)) return false;
    }
    const WindowId window = Window();
    if (window == kNoWindow) return false;
    // With no platform installed, an exposed chain of enabled nodes is enough.
    return !Platform::IsInstalled() || Platform::Current().Windows().IsWindowEnabled(window);
}

void AccessibleNode::CarryOut(WindowId window, const AccessibleRequest& request) {
    const AccessibleNode* node = Find(request.Node);
    // The node must exist, have a handler and lie in the window the request came through.
    if (node == nullptr || !node->OnRequest || node->Window() != window) return;
    if (!node->TakesRequests()) return;
    // Through a copy: carrying the request out may destroy the node.
    const auto handler = node->OnRequest;
    handler(request);
}

}  // namespace spanly
