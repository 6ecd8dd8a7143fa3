/*
 * Implements the MSAA object for one node. Each call first finds its node again through the ref,
 * with Resolve or ref_.Node(). Reads are answered from the model, with roles, states and text
 * converted to MSAA's forms. Default actions, selections and value changes become
 * AccessibleRequests sent through PostForMsaa. A child argument is CHILDID_SELF, a 1-based index
 * among the visible children, or a negated node id taken from an event; Answer and the navigation
 * calls return new objects that share the same link.
 */
#include "platform/win32/accessibility/Win32Accessible.h"

#include <climits>
#include <string>

#include "platform/accessibility/AccessibleFocus.h"
#include "platform/accessibility/AccessibleHitTest.h"
#include "platform/win32/accessibility/AccessibleLookup.h"
#include "platform/win32/accessibility/Bstr.h"
#include "platform/win32/accessibility/FieldNumber.h"
#include "platform/winapi/WideText.h"

namespace spanly {
namespace {

// Maps the model's role to MSAA's. A Window node is the client area only when it is the root this
// object answers for; otherwise it reads as a window.
LONG RoleOf(const AccessibleNode& node, bool root) {
    switch (node.Role()) {
        case AccessibleRole::Window:
            return root ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_WINDOW;
        case AccessibleRole::Alert:
            return ROLE_SYSTEM_ALERT;
        case AccessibleRole::Grouping:
            return ROLE_SYSTEM_GROUPING;
        case AccessibleRole::Label:
            return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::Table:
            return ROLE_SYSTEM_TABLE;
        case AccessibleRole::ColumnHeader:
            return ROLE_SYSTEM_COLUMNHEADER;
        case AccessibleRole::TableCell:
            return ROLE_SYSTEM_CELL;
        case AccessibleRole::ComboBox:
            return ROLE_SYSTEM_COMBOBOX;
        case AccessibleRole::List:
            return ROLE_SYSTEM_LIST;
        case AccessibleRole::ListItem:
            return ROLE_SYSTEM_LISTITEM;
        case AccessibleRole::SpinButton:
            return ROLE_SYSTEM_SPINBUTTON;
        case AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
    }
    // Reached for any role the switch does not list.
    return ROLE_SYSTEM_CLIENT;
}

// Seven model states map one to one through the table; the rest are derived. For example, an
// enabled, visible node that is not Showing, Expandable and not Expanded gets
// STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_OFFSCREEN, plus whatever the table adds.
LONG StatesOf(const AccessibleNode& node) {
    const struct {
        AccessibleState State;
        LONG Bits;
    } kStates[] = {
        {AccessibleState::Selectable, STATE_SYSTEM_SELECTABLE},
        {AccessibleState::Selected, STATE_SYSTEM_SELECTED},
        {AccessibleState::HasPopup, STATE_SYSTEM_HASPOPUP},
        {AccessibleState::ReadOnly, STATE_SYSTEM_READONLY},
        {AccessibleState::Pressed, STATE_SYSTEM_PRESSED},
        {AccessibleState::Default, STATE_SYSTEM_DEFAULT},
        {AccessibleState::Checked, STATE_SYSTEM_CHECKED},
    };
    LONG bits = 0;
    for (const auto& state : kStates) {
        if (node.Has(state.State)) bits |= state.Bits;
    }
    if (TakesFocus(node)) bits |= STATE_SYSTEM_FOCUSABLE;
    if (ShowsFocus(node)) bits |= STATE_SYSTEM_FOCUSED;
    // Enabled has to be set on the node, so a node without it reads as unavailable.
    if (!node.Has(AccessibleState::Enabled)) bits |= STATE_SYSTEM_UNAVAILABLE;
    // Expanded or collapsed is reported only for an expandable node, so a plain node carries
    // neither bit.
    if (node.Has(AccessibleState::Expandable)) {
        bits |=
            node.Has(AccessibleState::Expanded) ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    }
    // Invisible takes precedence over offscreen: offscreen is reported only for a visible node
    // that is not showing.
    if (!node.Has(AccessibleState::Visible)) {
        bits |= STATE_SYSTEM_INVISIBLE;
    } else if (!node.Has(AccessibleState::Showing)) {
        bits |= STATE_SYSTEM_OFFSCREEN;
    }
    return bits;
}

// The request of a node's default action: its first action, or its selection where it is a
// child that its container selects; none where it has neither.
AccessibleRequest DefaultRequest(const AccessibleNode& node) {
    AccessibleRequest request;
    if (!node.Actions().empty()) {
        request.Kind = AccessibleRequestKind::DoAction;
        request.Index = 0;
    } else if (node.Has(AccessibleState::Selectable) && node.Parent() != nullptr) {
        request.Kind = AccessibleRequestKind::SelectChild;
        // The selection is posted to the parent with this child's index (see accDoDefaultAction),
        // because the container does the selecting.
        request.Index = node.IndexInParent();
    }
    return request;
}

// E_POINTER for a null out; S_FALSE with *out null when ToBstr gives no string, which the client
// reads as no value.
HRESULT Text(const std::string& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = ToBstr(text);
    return *out == nullptr ? S_FALSE : S_OK;
}

}  // namespace

// The inverse of Resolve's negative case. Node id 42 gives -42, and Resolve turns -42 back into
// node 42 after checking that it lies inside the asking object's node.
LONG Win32Accessible::EventChildId(const Win32AccessibleRef& ref) {
    return ref.IsRoot() ? CHILDID_SELF : -static_cast<LONG>(ref.Id());
}

// IAccessible derives from IDispatch, so the same pointer serves. AddRef gives the caller its
// reference; every other interface id goes to ComObject.
HRESULT Win32Accessible::QueryInterface(REFIID iid, void** object) {
    if (object != nullptr && iid == __uuidof(IDispatch)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    return ComObject::QueryInterface(iid, object);
}

// No type information is offered, so a count of zero tells clients not to ask for any.
HRESULT Win32Accessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Win32Accessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Win32Accessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT Win32Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                UINT*) {
    return E_NOTIMPL;
}

AccessibleNode* Win32Accessible::Resolve(const VARIANT& child, HRESULT& error) const {
    AccessibleNode* node = ref_.Node();
    // A gone object is reported before the argument is checked, so a client learns that the object
    // is disconnected rather than that it passed a bad argument.
    if (node == nullptr) {
        error = CO_E_OBJNOTCONNECTED;
        return nullptr;
    }
    // From here on, every null result means the argument named nothing here.
    error = E_INVALIDARG;
    if (child.vt != VT_I4) return nullptr;
    if (child.lVal == CHILDID_SELF) return node;
    if (child.lVal > 0) {
        const std::vector<AccessibleNode*> children = accessible::VisibleChildren(*node);
        // 1-based: with three visible children, 3 gives the last one and 4 gives null.
        if (child.lVal > static_cast<LONG>(children.size())) return nullptr;
        return children[static_cast<std::size_t>(child.lVal - 1)];
    }
    // An id from an event: any node inside this one in the window's tree.
    if (child.lVal == LONG_MIN) return nullptr;
    AccessibleNode* named = AccessibleNode::Find(static_cast<AccessibleId>(-child.lVal));
    // IsInside keeps each object to its own subtree: an id of a node elsewhere in the window is
    // refused.
    return named != nullptr && accessible::IsInside(*named, *node) ? named : nullptr;
}

void Win32Accessible::Answer(const AccessibleNode* node, VARIANT& answer) const {
    VariantInit(&answer);
    if (node == nullptr) return;
    // Compared by id, so the object's own node comes back as CHILDID_SELF rather than as a second
    // object.
    if (node->Id() == ref_.Id()) {
        answer.vt = VT_I4;
        answer.lVal = CHILDID_SELF;
        return;
    }
    answer.vt = VT_DISPATCH;
    // ref_.To names the node by its own window, so the new object finds the node again on every
    // call.
    answer.pdispVal = new Win32Accessible(ref_.To(*node));
}

HRESULT Win32Accessible::get_accParent(IDispatch** parent) {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    const AccessibleNode* node = ref_.Node();
    if (node == nullptr) return CO_E_OBJNOTCONNECTED;
    if (ref_.IsRoot()) {
        // The client area's parent is the window as the system presents it.
        return CreateStdAccessibleObject(ref_.Hwnd(), OBJID_WINDOW, __uuidof(IDispatch),
                                         reinterpret_cast<void**>(parent));
    }
    *parent = new Win32Accessible(ref_.To(*node->Parent()));
    return S_OK;
}

HRESULT Win32Accessible::get_accChildCount(LONG* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    const AccessibleNode* node = ref_.Node();
    if (node == nullptr) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<LONG>(accessible::VisibleChildren(*node).size());
    return S_OK;
}

HRESULT Win32Accessible::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    HRESULT error = S_OK;
    AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    // The object's own node is not one of its children.
    if (node->Id() == ref_.Id()) return E_INVALIDARG;
    *object = new Win32Accessible(ref_.To(*node));
    return S_OK;
}

HRESULT Win32Accessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    return node == nullptr ? error : Text(accessible::ReadableName(*node), name);
}

HRESULT Win32Accessible::get_accValue(VARIANT child, BSTR* value) {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    // The value as the field shows it: an emptied year field has none, not its lowest year.
    return node == nullptr ? error : Text(node->ValueText(), value);
}

HRESULT Win32Accessible::get_accDescription(VARIANT child, BSTR* description) {
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    return node == nullptr ? error : Text(node->Description(), description);
}

HRESULT Win32Accessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) return E_POINTER;
    VariantInit(role);
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    role->vt = VT_I4;
    // The client-area role applies only to this object's own node when it is the root; a child
    // named by index never reads as the client.
    role->lVal = RoleOf(*node, node->Id() == ref_.Id() && ref_.IsRoot());
    return S_OK;
}

HRESULT Win32Accessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) return E_POINTER;
    VariantInit(state);
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    state->vt = VT_I4;
    state->lVal = StatesOf(*node);
    return S_OK;
}

HRESULT Win32Accessible::get_accHelp(VARIANT child, BSTR* help) {
    if (help == nullptr) return E_POINTER;
    *help = nullptr;
    HRESULT error = S_OK;
    // Resolved only to report a gone object or a bad argument; otherwise S_FALSE, because no help
    // text exists.
    return Resolve(child, error) == nullptr ? error : S_FALSE;
}

HRESULT Win32Accessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
    if (file == nullptr || topic == nullptr) return E_POINTER;
    *file = nullptr;
    *topic = -1;
    HRESULT error = S_OK;
    // The topic of -1 and the null file stay set when the call succeeds with S_FALSE.
    return Resolve(child, error) == nullptr ? error : S_FALSE;
}

HRESULT Win32Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (shortcut == nullptr) return E_POINTER;
    *shortcut = nullptr;
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    // The shortcut is the key binding of the first action, the same action that accDoDefaultAction
    // posts.
    return node->Actions().empty() ? S_FALSE : Text(node->Actions().front().KeyBinding, shortcut);
}

HRESULT Win32Accessible::get_accFocus(VARIANT* focus) {
    if (focus == nullptr) return E_POINTER;
    VariantInit(focus);
    AccessibleNode* node = ref_.Node();
    if (node == nullptr) return CO_E_OBJNOTCONNECTED;
    // The focus is searched under this object's node. Answer gives CHILDID_SELF when that node
    // holds it, and VT_EMPTY with S_FALSE when nothing does.
    const AccessibleNode* focused = FocusUnder(*node);
    Answer(focused, *focus);
    return focused == nullptr ? S_FALSE : S_OK;
}

HRESULT Win32Accessible::get_accSelection(VARIANT* selection) {
    if (selection == nullptr) return E_POINTER;
    VariantInit(selection);
    const AccessibleNode* node = ref_.Node();
    if (node == nullptr) return CO_E_OBJNOTCONNECTED;
    // The program's containers select one child at most.
    const std::vector<AccessibleNode*> selected = node->SelectedChildren();
    // A selected child in another window belongs to that window's tree and is not reported here.
    if (selected.empty() || selected.front()->Window() != node->Window()) return S_FALSE;
    Answer(selected.front(), *selection);
    return S_OK;
}

HRESULT Win32Accessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (action == nullptr) return E_POINTER;
    *action = nullptr;
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    if (node->Actions().empty()) return S_FALSE;
    const AccessibleAction& first = node->Actions().front();
    // The action's description is preferred over its name when it has one.
    return Text(first.Description.empty() ? first.Name : first.Description, action);
}

HRESULT Win32Accessible::accSelect(LONG flags, VARIANT child) {
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    // One child selected at a time: adding to or extending a selection means nothing here.
    constexpr LONG kAllowed = SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION;
    // SELFLAG_NONE or any flag other than these two is refused. For example, SELFLAG_TAKEFOCUS |
    // SELFLAG_ADDSELECTION gives E_INVALIDARG.
    if (flags == SELFLAG_NONE || (flags & ~kAllowed) != 0) return E_INVALIDARG;
    // When both flags are passed, only the selection is posted; no focus request is sent.
    if ((flags & SELFLAG_TAKESELECTION) != 0) {
        const AccessibleNode* parent = node->Parent();
        if (parent == nullptr) return E_INVALIDARG;
        AccessibleRequest request;
        request.Kind = AccessibleRequestKind::SelectChild;
        request.Index = node->IndexInParent();
        // Posted on the parent with the child's index, because the container does the selecting.
        return ref_.To(*parent).PostForMsaa(std::move(request));
    }
    AccessibleRequest request;
    request.Kind = AccessibleRequestKind::GrabFocus;
    return ref_.To(*node).PostForMsaa(std::move(request));
}

HRESULT Win32Accessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                     VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    // The model's bounds are in client coordinates; the ref moves them to screen coordinates.
    const Rect bounds = ref_.ScreenBounds(*node);
    *left = bounds.Left;
    *top = bounds.Top;
    *width = bounds.Width();
    *height = bounds.Height();
    return S_OK;
}

HRESULT Win32Accessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) return E_POINTER;
    VariantInit(end);
    HRESULT error = S_OK;
    AccessibleNode* node = Resolve(start, error);
    if (node == nullptr) return error;
    AccessibleNode* found = nullptr;
    // The table is taken to be the cell's parent. A cell at row 2, column 3 asks CellAt(1, 3) for
    // NAVDIR_UP. The result is null when the node has no cell position or no parent.
    const auto cellBeside = [node](int rows, int columns) -> AccessibleNode* {
        const AccessibleNode* table = node->Parent();
        if (!node->CellPosition() || table == nullptr) return nullptr;
        return table->CellAt(node->CellPosition()->Row + rows,
                             node->CellPosition()->Column + columns);
    };
    switch (direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD: {
            const std::vector<AccessibleNode*> children = accessible::VisibleChildren(*node);
            if (!children.empty()) {
                found = direction == NAVDIR_FIRSTCHILD ? children.front() : children.back();
            }
            break;
        }
        case NAVDIR_NEXT:
            found = accessible::Sibling(*node, 1);
            break;
        case NAVDIR_PREVIOUS:
            found = accessible::Sibling(*node, -1);
            break;
        case NAVDIR_UP:
            // Nodes that are not cells read up and left as the previous sibling, and down and
            // right as the next one.
            found = node->CellPosition() ? cellBeside(-1, 0) : accessible::Sibling(*node, -1);
            break;
        case NAVDIR_DOWN:
            found = node->CellPosition() ? cellBeside(1, 0) : accessible::Sibling(*node, 1);
            break;
        case NAVDIR_LEFT:
            found = node->CellPosition() ? cellBeside(0, -1) : accessible::Sibling(*node, -1);
            break;
        case NAVDIR_RIGHT:
            found = node->CellPosition() ? cellBeside(0, 1) : accessible::Sibling(*node, 1);
            break;
        default:
            // Directions not listed here are refused as bad arguments.
            return E_INVALIDARG;
    }
    // A node in another window is not handed out, so navigation stays within this window's tree.
    if (found == nullptr || found->Window() != node->Window()) return S_FALSE;
    end->vt = VT_DISPATCH;
    end->pdispVal = new Win32Accessible(ref_.To(*found));
    return S_OK;
}

HRESULT Win32Accessible::accHitTest(LONG x, LONG y, VARIANT* child) {
    if (child == nullptr) return E_POINTER;
    VariantInit(child);
    AccessibleNode* node = ref_.Node();
    if (node == nullptr) return CO_E_OBJNOTCONNECTED;
    const Point screen{static_cast<int>(x), static_cast<int>(y)};
    // Screen coordinates go to the client area before NodeAt searches under this object's node.
    const AccessibleNode* found = NodeAt(*node, ref_.ToClient(screen));
    Answer(found, *child);
    return found == nullptr ? S_FALSE : S_OK;
}

HRESULT Win32Accessible::accDoDefaultAction(VARIANT child) {
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    AccessibleRequest request = DefaultRequest(*node);
    // DISP_E_MEMBERNOTFOUND is MSAA's answer when a node has neither an action nor a selectable
    // place in its parent.
    if (request.Kind == AccessibleRequestKind::None) return DISP_E_MEMBERNOTFOUND;
    // As in accSelect, a selection is posted to the container, with the child's index carried in
    // the request.
    const AccessibleNode* target =
        request.Kind == AccessibleRequestKind::SelectChild ? node->Parent() : node;
    return ref_.To(*target).PostForMsaa(std::move(request));
}

// Names come only from the model; clients cannot set them.
HRESULT Win32Accessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT Win32Accessible::put_accValue(VARIANT child, BSTR value) {
    HRESULT error = S_OK;
    const AccessibleNode* node = Resolve(child, error);
    if (node == nullptr) return error;
    AccessibleRequest request;
    // A node with a Value is treated as a number field, and its text is parsed by FieldNumber. Any
    // other node has its text replaced, and a null BSTR counts as empty.
    if (node->Value()) {
        // A number field's text is its number, read to the string's length.
        request.Kind = AccessibleRequestKind::SetValue;
        request.Value = accessible::FieldNumber(
            value == nullptr ? std::wstring_view() : std::wstring_view(value, SysStringLen(value)));
    } else {
        request.Kind = AccessibleRequestKind::SetText;
        request.Text = value == nullptr ? std::string() : Narrow({value, SysStringLen(value)});
    }
    // The node's verdict decides whether the request is queued or refused with an error.
    return ref_.To(*node).PostForMsaa(std::move(request));
}

}  // namespace spanly
