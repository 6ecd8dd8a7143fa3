// One object of the accessibility model: what a screen reader may learn of a thing drawn in a
// window (its role, name, states, value, text, bounds, children, actions, relations, and for a
// table its cells) without knowing who drew it. The toolkit keeps a tree of them for each form,
// the program's own message box one for itself; a backend exposes the trees to the system's
// assistive clients.
//
// Every fact is plain data held by the node, set by its owner and read by the backend. A setter
// that changes a fact raises the event that tells of it (see AccessibilityEvent) while the node is
// in a tree exposed for a window; setting a fact to the value it holds raises nothing. The facts
// that make up what the node is, its relations, live setting, table shape and cell position, are
// set before it joins an exposed tree and stay: a client learns them when it first meets the
// node, and the clients have no event to learn of their change, so changing one while the node is
// in an exposed tree is a logic error (std::logic_error) and changes nothing. Reading never runs
// program code and never changes anything.
//
// Each node has an id, unique in the process and never reused, so that a backend can name it to
// the system and find out later that it has gone (Find gives null then). Pointers a backend gets
// from a node are good until the program handles its next message; what it keeps longer it keeps
// as ids.
//
// A client's requests (press, select, set a value, ...) never act here: the backend posts them
// as a message (AccessibleRequest), and the window's handler carries them out through
// CarryOut, inside its guarded entry, exactly as the user's own input would.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AccessibleRequest.h"
#include "platform/Geometry.h"
#include "platform/Message.h"

namespace spanly {

struct AccessibilityEvent;
enum class AccessibilityEventKind : std::uint8_t;

enum class AccessibleRole : std::uint8_t {
    Window,        // a form's window: the root of its tree
    Alert,         // an error box's window: the root of its tree
    Grouping,      // controls that belong together, as the three of a date picker
    Label,         // static text
    Table,         // a month calendar: a grid of cells under a header row
    ColumnHeader,  // a cell of a table's header row
    TableCell,     // a day cell of a month calendar, or a blank one
    ComboBox,      // a drop-down list box (closed or open)
    List,          // the open list of a drop-down list box
    ListItem,      // an item of an open list
    SpinButton,    // a whole-number field with step buttons
    PushButton,    // a step button, a box's OK button
};

enum class AccessibleState : std::uint8_t {
    Active,              // a window: it is the active window
    Modal,               // a window: other windows take no input while it is open
    Enabled,             // takes input (clients also call it sensitive)
    Visible,             // would be shown were nothing in the way
    Showing,             // is shown now: visible, and its window is visible
    Focusable,           // can take the keyboard focus
    Focused,             // has the keyboard focus, and its window is active
    Selectable,          // a child of a container that selects (a day cell, a list item)
    Selected,            // that child is selected
    Expandable,          // can open a list (a drop-down list box)
    Expanded,            // its list is open
    HasPopup,            // opens a popup window
    Editable,            // its text can be edited by typing
    ReadOnly,            // its value can be read but not changed
    Checkable,           // can be checked
    Checked,             // is checked
    SingleLine,          // its text is one line
    MultiLine,           // its text may run over several lines
    Pressed,             // a button drawn pushed in
    Default,             // the button that Enter presses
    ManagesDescendants,  // its children come and go: follow its active descendant
    Count
};

// A set of states, by AccessibleState.
class AccessibleStates {
  public:
    AccessibleStates() = default;
    AccessibleStates(std::initializer_list<AccessibleState> states) {
        for (const AccessibleState state : states) Set(state, true);
    }
    bool Has(AccessibleState state) const { return bits_.test(static_cast<std::size_t>(state)); }
    void Set(AccessibleState state, bool on) { bits_.set(static_cast<std::size_t>(state), on); }
    friend bool operator==(const AccessibleStates&, const AccessibleStates&) = default;

  private:
    std::bitset<static_cast<std::size_t>(AccessibleState::Count)> bits_;
};

// A number a client can read and set within bounds, as a year field's.
struct AccessibleValue {
    double Current = 0;
    double Minimum = 0;
    double Maximum = 0;
    double Step = 0;  // the smallest change; 0 for any
    // Whether a client may set the value: a finite number within the range, a whole number of
    // steps from the minimum. Anything else is refused and changes nothing, on every bridge.
    bool Takes(double value) const;
    friend bool operator==(const AccessibleValue&, const AccessibleValue&) = default;
};

// An action a client may ask the node to do, by its index in Actions().
struct AccessibleAction {
    std::string Name;         // a machine name: "press", "open", "close"
    std::string Description;  // for the user, in the window's language
    std::string KeyBinding;   // the keys that do the same, as "Alt+Down"; empty for none
    friend bool operator==(const AccessibleAction&, const AccessibleAction&) = default;
};

enum class AccessibleRelationKind : std::uint8_t {
    LabelledBy,  // the targets are the node's labels
    LabelFor,    // the node labels the targets
    MemberOf,    // the node belongs to the targets' group
};

struct AccessibleRelation {
    AccessibleRelationKind Kind = AccessibleRelationKind::LabelledBy;
    std::vector<AccessibleId> Targets;
    friend bool operator==(const AccessibleRelation&, const AccessibleRelation&) = default;
};

// Whether a change of the node's text is to be announced to the user though the focus is
// elsewhere, as the day and week counts are.
enum class AccessibleLive : std::uint8_t { Off, Polite, Assertive };

// Where a cell lies in its table, counted from 0 at the top left; header rows count as rows.
struct AccessibleCellPosition {
    int Row = 0;
    int Column = 0;
    friend bool operator==(const AccessibleCellPosition&, const AccessibleCellPosition&) = default;
};

// A table's extent: its rows (the header rows among them) and columns. The cells are the
// table's children, each with its position.
struct AccessibleTableShape {
    int Rows = 0;
    int Columns = 0;
    int HeaderRows = 0;  // the first rows; their cells head the columns
    friend bool operator==(const AccessibleTableShape&, const AccessibleTableShape&) = default;
};

// Text offsets count Unicode code points from the start of Text().
struct AccessibleTextRange {
    int Start = 0;
    int End = 0;
    friend bool operator==(const AccessibleTextRange&, const AccessibleTextRange&) = default;
};

class AccessibleNode final {
  public:
    explicit AccessibleNode(AccessibleRole role);
    // Leaves its parent (raising ChildRemoved there), lets its children go without destroying
    // them, and withdraws its window's tree if it was exposed as a root.
    ~AccessibleNode();
    AccessibleNode(const AccessibleNode&) = delete;
    AccessibleNode& operator=(const AccessibleNode&) = delete;

    // --- Identity ---
    // Unique in the process, never reused; 1 to 2^31 - 1, so that it also serves as a positive
    // 32-bit child id.
    AccessibleId Id() const { return id_; }
    // The node of that id, or null when it has gone.
    static AccessibleNode* Find(AccessibleId id);

    // --- The tree ---
    AccessibleNode* Parent() const { return parent_; }
    const std::vector<AccessibleNode*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Null for an index out of range.
    AccessibleNode* Child(int index) const;
    // The node's place among its parent's children; -1 without a parent.
    int IndexInParent() const;
    // The window whose client coordinates Bounds() is in, and for which its tree is exposed:
    // the nearest window among the node and its ancestors; kNoWindow while it is in no exposed
    // tree (then it raises no events). An open list is its own window's root and still has its
    // drop-down list box as parent.
    WindowId Window() const;

    // --- Facts ---
    AccessibleRole Role() const { return role_; }
    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }
    const AccessibleStates& States() const { return states_; }
    bool Has(AccessibleState state) const { return states_.Has(state); }
    // A number with its bounds, for a year field; none for nodes without one.
    const std::optional<AccessibleValue>& Value() const { return value_; }
    // The value as the user reads it: the year's digits, a drop-down list box's chosen item.
    const std::string& ValueText() const { return valueText_; }
    // The text the node shows: a label's caption, a field's text, a cell's day number, a
    // drop-down list box's chosen item.
    const std::string& Text() const { return text_; }
    // The caret and the selected text of a field with the focus; none elsewhere.
    const std::optional<int>& CaretOffset() const { return caret_; }
    const std::optional<AccessibleTextRange>& TextSelection() const { return textSelection_; }
    // Where each code point of Text() is drawn, in the client coordinates of Window(); empty
    // where the owner does not say.
    const std::vector<Rect>& CharacterBounds() const { return characterBounds_; }
    AccessibleLive Live() const { return live_; }
    // In the client coordinates of Window().
    const Rect& Bounds() const { return bounds_; }
    const std::vector<AccessibleAction>& Actions() const { return actions_; }
    const std::vector<AccessibleRelation>& Relations() const { return relations_; }
    // The node that has the focus inside this one: a calendar's current day cell, an open
    // list's highlighted item; null for none.
    AccessibleNode* ActiveDescendant() const;
    // The children with the Selected state.
    std::vector<AccessibleNode*> SelectedChildren() const;

    // --- Tables ---
    const AccessibleTableShape& TableShape() const { return tableShape_; }
    // A table's cell, null outside the table.
    AccessibleNode* CellAt(int row, int column) const;
    // The cell of the header row over the column, null outside the table.
    AccessibleNode* ColumnHeader(int column) const;
    // A cell's place in its table (its parent); none for other nodes.
    const std::optional<AccessibleCellPosition>& CellPosition() const { return cellPosition_; }

    // --- Setting facts: the node's owner only. Each raises its event when the fact changes;
    // those that make up the node (no event) refuse a change while it is in an exposed tree. ---
    void SetName(std::string name);                 // Name
    void SetDescription(std::string description);   // Description
    void SetState(AccessibleState state, bool on);  // State, one for each state that changes
    void SetStates(const AccessibleStates& states);
    // The number (none for nodes without one) and the value as the user reads it.
    void SetValue(std::optional<AccessibleValue> value, std::string text);  // Value
    void SetText(std::string text);  // Text, with what went and what came
    void SetCaret(std::optional<int> caret,
                  std::optional<AccessibleTextRange> selection);   // Caret
    void SetCharacterBounds(std::vector<Rect> bounds);             // TextBounds
    void SetLive(AccessibleLive live);                             // makes up the node
    void SetBounds(const Rect& bounds);                            // Bounds
    void SetActions(std::vector<AccessibleAction> actions);        // Actions
    void SetRelations(std::vector<AccessibleRelation> relations);  // makes up the node
    void SetActiveDescendant(AccessibleNode* node);                // ActiveDescendant
    // Selects the one child (none with null): the Selected state moves, raising State on each
    // child that changes, then Selection on this node once.
    void SelectOnly(AccessibleNode* child);
    void SetTableShape(const AccessibleTableShape& shape);                 // makes up the node
    void SetCellPosition(std::optional<AccessibleCellPosition> position);  // makes up the node

    // Children: the node does not own them. A child already elsewhere leaves its old parent.
    void InsertChild(int index, AccessibleNode& child);  // ChildAdded
    void AppendChild(AccessibleNode& child) { InsertChild(ChildCount(), child); }
    void RemoveChild(AccessibleNode& child);  // ChildRemoved

    // Events that tell of something other than a change of the node's facts: Focus, and the
    // Window events of a root.
    void Raise(AccessibilityEventKind kind) const;

    // Exposes the node as the root of the window's tree to the platform (WindowShown and the
    // rest are the owner's to raise); kNoWindow withdraws it.
    void ExposeIn(WindowId window);

    // --- Requests ---
    // Carries out a request as the owner says; set by the owner.
    std::function<void(const AccessibleRequest&)> OnRequest;
    // Whether a request to the node would be carried out now, as the user's mouse and keys
    // would reach what it stands for: it and every node it lies in are enabled, and its window
    // takes input (no modal box keeps it). A bridge answers a client with this, and CarryOut
    // asks it again when the request's turn comes.
    bool TakesRequests() const;
    // Hands the request to its node when the node is still there, in the tree of the window
    // that received it, and it takes requests; otherwise does nothing. The window handler calls
    // it inside its guarded entry; what the owner does may fail like any input.
    static void CarryOut(WindowId window, const AccessibleRequest& request);

  private:
    void RaiseEvent(AccessibilityEvent event) const;

    AccessibleId id_;
    AccessibleRole role_;
    AccessibleNode* parent_ = nullptr;
    std::vector<AccessibleNode*> children_;
    WindowId window_ = kNoWindow;  // set on a root exposed for its window
    std::string name_;
    std::string description_;
    AccessibleStates states_;
    std::optional<AccessibleValue> value_;
    std::string valueText_;
    std::string text_;
    std::optional<int> caret_;
    std::optional<AccessibleTextRange> textSelection_;
    std::vector<Rect> characterBounds_;
    AccessibleLive live_ = AccessibleLive::Off;
    Rect bounds_;
    std::vector<AccessibleAction> actions_;
    std::vector<AccessibleRelation> relations_;
    AccessibleId activeDescendant_ = kNoAccessible;
    AccessibleTableShape tableShape_;
    std::optional<AccessibleCellPosition> cellPosition_;
};

}  // namespace spanly
