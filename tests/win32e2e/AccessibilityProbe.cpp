// A small assistive client for the end-to-end test: from inside the Wine session it reads
// another program's window as a screen reader does, through MSAA (oleacc) and through the UI
// Automation client's node functions, which it loads by name as they are missing on some
// systems.
//   AccessibilityProbe tree CAPTION           the MSAA tree of the window's client, one object
//                                             a line, indented by depth
//   AccessibilityProbe do CAPTION PATH        the default action of the object at PATH (child
//                                             numbers from 1, joined by dots: "2.1.5")
//   AccessibilityProbe select CAPTION PATH    takes focus and selection to that object
//   AccessibilityProbe value CAPTION PATH TEXT  sets the value of that object to TEXT, each
//                                             "|" in it a NUL of the string
//   AccessibilityProbe focus CAPTION          the object that has the focus
//   AccessibilityProbe watch CAPTION MS       the WinEvents of the window's process for MS
//                                             milliseconds, each with the object it names;
//                                             "ready" once it listens
//   AccessibilityProbe hostile CAPTION        bad child numbers and arguments: each line names
//                                             a call and whether it was refused
//   AccessibilityProbe uia CAPTION            the UI Automation tree of the window
// An object's line: role, "name", then value=, states=, description= and default action= where
// it has them. Texts are written as UTF-8; an unknown caption ends with exit code 3.
#include <windows.h>

#include <oleacc.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ProbeWindows.h"

namespace {

// Prints the long's bit pattern as eight hex digits, so negative failure codes appear without a
// minus sign.
std::wstring Hex(long value) {
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%08lx", static_cast<unsigned long>(value));
    return text;
}

using spanly::probe::FindCaption;
using spanly::probe::WriteLine;

// ---- MSAA

struct NamedValue {
    long Value;
    const wchar_t* Name;
};

// Maps role numbers to the words a line starts with. RoleName prints any role not listed here as
// "role N".
constexpr NamedValue kRoles[] = {
    {ROLE_SYSTEM_WINDOW, L"window"},
    {ROLE_SYSTEM_CLIENT, L"client"},
    {ROLE_SYSTEM_ALERT, L"alert"},
    {ROLE_SYSTEM_DIALOG, L"dialog"},
    {ROLE_SYSTEM_GROUPING, L"grouping"},
    {ROLE_SYSTEM_TABLE, L"table"},
    {ROLE_SYSTEM_COLUMNHEADER, L"column header"},
    {ROLE_SYSTEM_ROW, L"row"},
    {ROLE_SYSTEM_CELL, L"cell"},
    {ROLE_SYSTEM_LIST, L"list"},
    {ROLE_SYSTEM_LISTITEM, L"list item"},
    {ROLE_SYSTEM_STATICTEXT, L"text"},
    {ROLE_SYSTEM_PUSHBUTTON, L"push button"},
    {ROLE_SYSTEM_COMBOBOX, L"combo box"},
    {ROLE_SYSTEM_SPINBUTTON, L"spin button"},
    {ROLE_SYSTEM_TEXT, L"editable text"},
    {ROLE_SYSTEM_BUTTONDROPDOWN, L"drop-down button"},
    {ROLE_SYSTEM_PANE, L"pane"},
};

// State bits in the order they appear in states=. One state value can match several entries.
constexpr NamedValue kStates[] = {
    {STATE_SYSTEM_UNAVAILABLE, L"unavailable"}, {STATE_SYSTEM_SELECTED, L"selected"},
    {STATE_SYSTEM_FOCUSED, L"focused"},         {STATE_SYSTEM_PRESSED, L"pressed"},
    {STATE_SYSTEM_READONLY, L"read-only"},      {STATE_SYSTEM_EXPANDED, L"expanded"},
    {STATE_SYSTEM_COLLAPSED, L"collapsed"},     {STATE_SYSTEM_INVISIBLE, L"invisible"},
    {STATE_SYSTEM_OFFSCREEN, L"offscreen"},     {STATE_SYSTEM_FOCUSABLE, L"focusable"},
    {STATE_SYSTEM_SELECTABLE, L"selectable"},   {STATE_SYSTEM_HASPOPUP, L"has popup"},
    {STATE_SYSTEM_ALERT_HIGH, L"alert"},
};

// An object as MSAA names it: an IAccessible and a child number, CHILDID_SELF for the object
// itself.
struct Object {
    // Objects from Children or Resolve hold a reference of their own, which Release drops.
    IAccessible* Accessible = nullptr;
    // CHILDID_SELF means the IAccessible itself. Any other number is a simple child that only its
    // parent answers for.
    long Child = CHILDID_SELF;
};

// Builds the VT_I4 child id taken by every IAccessible call here. It holds no resource, so it
// needs no VariantClear.
VARIANT ChildVariant(long child) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = child;
    return variant;
}

// Takes ownership of a BSTR returned by a get_ call. It copies the text by its stored length, so
// embedded NULs survive, then frees it. A null text becomes empty.
std::wstring Take(BSTR text) {
    std::wstring result = text == nullptr ? L"" : std::wstring(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

std::wstring RoleName(const Object& object) {
    VARIANT role;
    VariantInit(&role);
    // A failed call, or a role that is not a number (MSAA allows string roles), prints as "?".
    if (FAILED(object.Accessible->get_accRole(ChildVariant(object.Child), &role))) return L"?";
    if (role.vt != VT_I4) {
        VariantClear(&role);
        return L"?";
    }
    for (const auto& named : kRoles) {
        if (named.Value == role.lVal) return named.Name;
    }
    return L"role " + std::to_wstring(role.lVal);
}

std::wstring StateNames(const Object& object) {
    VARIANT state;
    VariantInit(&state);
    // Any failure or non-numeric state gives no states= part at all.
    if (FAILED(object.Accessible->get_accState(ChildVariant(object.Child), &state)) ||
        state.vt != VT_I4) {
        VariantClear(&state);
        return L"";
    }
    std::wstring names;
    for (const auto& named : kStates) {
        // Each set bit found in kStates adds its name, comma-separated. Bits missing from the
        // table are dropped.
        if ((state.lVal & named.Value) == 0) continue;
        if (!names.empty()) names += L",";
        names += named.Name;
    }
    return names;
}

std::wstring Describe(const Object& object) {
    const VARIANT self = ChildVariant(object.Child);
    BSTR text = nullptr;
    std::wstring line = RoleName(object);
    // The name part is always written, as an empty "" when the call fails or gives null. The later
    // parts appear only when their call succeeds with a text.
    object.Accessible->get_accName(self, &text);
    line += L" \"" + Take(text) + L"\"";
    // Reset before each call so a failing call leaves null rather than the pointer Take has
    // already freed.
    text = nullptr;
    if (SUCCEEDED(object.Accessible->get_accValue(self, &text)) && text != nullptr) {
        line += L" value=" + Take(text);
    }
    const std::wstring states = StateNames(object);
    if (!states.empty()) line += L" states=" + states;
    text = nullptr;
    if (SUCCEEDED(object.Accessible->get_accDescription(self, &text)) && text != nullptr) {
        line += L" description=" + Take(text);
    }
    text = nullptr;
    if (SUCCEEDED(object.Accessible->get_accDefaultAction(self, &text)) && text != nullptr) {
        line += L" action=" + Take(text);
    }
    return line;
}

// The children of an object, as AccessibleChildren gives them: objects of their own, or
// numbered children of the parent. Each child holds a reference.
std::vector<Object> Children(const Object& parent) {
    std::vector<Object> children;
    long count = 0;
    // Only a full object has children. A numbered child, a failed count or a count of zero gives
    // an empty list.
    if (parent.Child != CHILDID_SELF || FAILED(parent.Accessible->get_accChildCount(&count)) ||
        count <= 0) {
        return children;
    }
    std::vector<VARIANT> variants(static_cast<std::size_t>(count));
    long obtained = 0;
    // AccessibleChildren fills up to count variants from index 0 and reports in obtained how many
    // it filled, which may be fewer.
    if (FAILED(AccessibleChildren(parent.Accessible, 0, count, variants.data(), &obtained))) {
        return children;
    }
    for (long i = 0; i < obtained; ++i) {
        VARIANT& variant = variants[static_cast<std::size_t>(i)];
        // A VT_DISPATCH child is an object of its own, and the QueryInterface reference is the one
        // the Object keeps. A VT_I4 child is a number of the parent, which gets an extra AddRef so
        // every Object can be released the same way.
        if (variant.vt == VT_DISPATCH && variant.pdispVal != nullptr) {
            IAccessible* accessible = nullptr;
            variant.pdispVal->QueryInterface(__uuidof(IAccessible),
                                             reinterpret_cast<void**>(&accessible));
            if (accessible != nullptr) children.push_back({accessible, CHILDID_SELF});
        } else if (variant.vt == VT_I4) {
            parent.Accessible->AddRef();
            children.push_back({parent.Accessible, variant.lVal});
        }
        // Clearing releases the IDispatch from AccessibleChildren, after any IAccessible reference
        // has been taken from it.
        VariantClear(&variant);
    }
    return children;
}

// Drops the reference each Object from Children or Resolve holds, then empties the vector.
void Release(std::vector<Object>& objects) {
    for (auto& object : objects) object.Accessible->Release();
    objects.clear();
}

// Writes the object, then each child one level deeper at two spaces per level, depth first.
// Children are released only after their whole subtree is written.
void WriteTree(const Object& object, int depth) {
    WriteLine(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + Describe(object));
    std::vector<Object> children = Children(object);
    for (const auto& child : children) WriteTree(child, depth + 1);
    Release(children);
}

IAccessible* ClientOf(HWND window) {
    IAccessible* accessible = nullptr;
    // Asks for the client area's object, OBJID_CLIENT, rather than the window frame, so the tree
    // starts inside the frame.
    const HRESULT result =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&accessible));
    if (FAILED(result)) {
        // The failure is printed here, and main then ends with exit code 4.
        WriteLine(L"no client object: " + Hex(result));
        return nullptr;
    }
    return accessible;
}

// The object at a path of child numbers from the client; holds a reference.
bool Resolve(IAccessible* client, const std::wstring& path, Object& found) {
    // This AddRef balances the Release of current at each step, so the caller's own client
    // reference is left as it was.
    client->AddRef();
    Object current{client, CHILDID_SELF};
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(L'.', start);
        if (end == std::wstring::npos) end = path.size();
        // wcstol gives 0 for a non-numeric piece, which the range check refuses. An empty path
        // returns the client itself. For example, "2.1" takes child 2 of the client, then child 1
        // of that.
        const long number = std::wcstol(path.substr(start, end - start).c_str(), nullptr, 10);
        std::vector<Object> children = Children(current);
        // The parent is released as soon as its children are fetched. A numbered child keeps the
        // parent alive through its own reference from Children.
        current.Accessible->Release();
        if (number < 1 || number > static_cast<long>(children.size())) {
            Release(children);
            return false;
        }
        current = children[static_cast<std::size_t>(number - 1)];
        // The chosen child gets its own reference before Release(children) drops the vector's
        // reference.
        current.Accessible->AddRef();
        Release(children);
        start = end + 1;
    }
    found = current;
    return true;
}

// ---- WinEvents

constexpr NamedValue kEvents[] = {
    {EVENT_OBJECT_FOCUS, L"focus"},
    {EVENT_OBJECT_SELECTION, L"selection"},
    {EVENT_OBJECT_SELECTIONADD, L"selection add"},
    {EVENT_OBJECT_SELECTIONREMOVE, L"selection remove"},
    {EVENT_OBJECT_SELECTIONWITHIN, L"selection within"},
    {EVENT_OBJECT_VALUECHANGE, L"value"},
    {EVENT_OBJECT_NAMECHANGE, L"name"},
    {EVENT_OBJECT_STATECHANGE, L"state"},
    {EVENT_OBJECT_DESCRIPTIONCHANGE, L"description"},
    {EVENT_OBJECT_SHOW, L"show"},
    {EVENT_OBJECT_HIDE, L"hide"},
    {EVENT_OBJECT_REORDER, L"reorder"},
    {EVENT_OBJECT_CREATE, L"create"},
    {EVENT_OBJECT_DESTROY, L"destroy"},
    {EVENT_OBJECT_LIVEREGIONCHANGED, L"live region"},
    {EVENT_SYSTEM_ALERT, L"alert"},
    {EVENT_SYSTEM_FOREGROUND, L"foreground"},
    {EVENT_SYSTEM_DIALOGSTART, L"dialog start"},
    {EVENT_SYSTEM_DIALOGEND, L"dialog end"},
};

// The process whose events are written. Wine's hooks do not filter by process across
// processes, so the probe does.
DWORD watchedProcess = 0;

// Runs from this thread's message loop for every event in the hook's range. It first drops events
// whose window belongs to another process by comparing that window's process with watchedProcess.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
    DWORD process = 0;
    if (hwnd != nullptr) GetWindowThreadProcessId(hwnd, &process);
    if (process != watchedProcess) return;
    const wchar_t* name = nullptr;
    for (const auto& named : kEvents) {
        // An event missing from kEvents leaves name null and is skipped below.
        if (static_cast<DWORD>(named.Value) == event) name = named.Name;
    }
    // The system's own objects (the frame, the caret, the cursor) are not the program's.
    if (name == nullptr || hwnd == nullptr || (object != OBJID_CLIENT && object != OBJID_WINDOW)) {
        return;
    }
    std::wstring line = name;
    line += object == OBJID_CLIENT ? L" client" : L" window";
    IAccessible* accessible = nullptr;
    VARIANT variant;
    VariantInit(&variant);
    // Turns the event's window, object and child back into an IAccessible. A VT_I4 variant names a
    // numbered child of it; anything else means the object itself. An object destroyed in the
    // meantime gives ": gone".
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), &accessible, &variant)) &&
        accessible != nullptr) {
        line += L": " + Describe({accessible, variant.vt == VT_I4 ? variant.lVal : CHILDID_SELF});
        accessible->Release();
    } else {
        line += L": gone";
    }
    VariantClear(&variant);
    WriteLine(line);
}

void Watch(HWND window, DWORD milliseconds) {
    // Sets the process that OnEvent filters on before the hook exists.
    GetWindowThreadProcessId(window, &watchedProcess);
    // Out-of-context hooks deliver events through this thread's message queue, so the loop below
    // must pump messages. Events of the probe's own process are skipped.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0,
                                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    // Printed before the wait starts, so the other side acts only once listening has begun.
    WriteLine(hook == nullptr ? L"no hook" : L"ready");
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        // Sleeps until a message arrives or the remaining time runs out, then dispatches
        // everything queued, and OnEvent runs inside that dispatch. With MS = 500 starting at tick
        // 1000, the loop ends at tick 1500 however often it wakes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    if (hook != nullptr) UnhookWinEvent(hook);
}

// ---- Hostile requests: each must be refused with an error and change nothing.

void Hostile(IAccessible* client) {
    // Prints "refused" for a failing HRESULT and "accepted" with the code otherwise, so S_OK and
    // S_FALSE can be told apart.
    const auto report = [](const wchar_t* call, HRESULT result) {
        WriteLine(std::wstring(call) + (FAILED(result) ? L": refused" : L": accepted ") +
                  (FAILED(result) ? L"" : Hex(result)));
    };
    long count = 0;
    // count + 1 is one past the last child number. If the call fails, count stays 0 and the probe
    // asks for child 1.
    client->get_accChildCount(&count);
    BSTR text = nullptr;
    report(L"name of a child past the last", client->get_accName(ChildVariant(count + 1), &text));
    SysFreeString(text);
    text = nullptr;
    report(L"name of child -7", client->get_accName(ChildVariant(-7), &text));
    SysFreeString(text);
    VARIANT text_child;
    VariantInit(&text_child);
    // A child id of the wrong variant type: a string where a number is expected.
    text_child.vt = VT_BSTR;
    text_child.bstrVal = SysAllocString(L"garbage");
    VARIANT role;
    VariantInit(&role);
    report(L"role of a text child", client->get_accRole(text_child, &role));
    VariantClear(&role);
    report(L"default action of a text child", client->accDoDefaultAction(text_child));
    // Frees the BSTR allocated for the text child.
    VariantClear(&text_child);
    report(L"default action of a child past the last",
           client->accDoDefaultAction(ChildVariant(count + 1)));
    report(L"select with no flags of a child past the last",
           client->accSelect(SELFLAG_TAKEFOCUS, ChildVariant(count + 1)));
    BSTR value = SysAllocString(L"not a number");
    report(L"value of a child past the last", client->put_accValue(ChildVariant(count + 1), value));
    SysFreeString(value);
    VARIANT navigated;
    VariantInit(&navigated);
    // Direction 99 lies outside the NAVDIR values. The start is child 0, which is CHILDID_SELF,
    // the object itself.
    report(L"navigation in direction 99", client->accNavigate(99, ChildVariant(0), &navigated));
    VariantClear(&navigated);
    IDispatch* dispatch = nullptr;
    report(L"child -1", client->get_accChild(ChildVariant(-1), &dispatch));
    // Releases a child object if one was handed back despite the bad id.
    if (dispatch != nullptr) dispatch->Release();
}

// ---- UI Automation nodes, through the client functions of the system.

DECLARE_HANDLE(HUIANODE);
// Declared here with only the members and values used below. Their layout and values must match
// what the uiautomationcore.dll functions take.
enum ConditionType { ConditionType_True = 0 };
struct UiaCondition {
    ConditionType Type;
};
enum TreeScope { TreeScope_Element = 1 };
enum AutomationElementMode { AutomationElementMode_Full = 1 };
struct UiaCacheRequest {
    UiaCondition* ViewCondition;
    TreeScope Scope;
    int* Properties;
    int PropertyCount;
    int* Patterns;
    int PatternCount;
    AutomationElementMode Mode;
};
// The order gives Parent 0, Next 1, Previous 2 and First 3, and these must match the values
// UiaNavigate takes.
enum NavigateDirection { Navigate_Parent, Navigate_Next, Navigate_Previous, Navigate_First };

// Entry points found at run time. All of them must load before any is called, which WriteUiaTree
// checks.
struct UiaNodes {
    HRESULT(WINAPI* FromHandle)(HWND, HUIANODE*) = nullptr;
    HRESULT(WINAPI* Navigate)
    (HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*) = nullptr;
    HRESULT(WINAPI* GetPropertyValue)(HUIANODE, int, VARIANT*) = nullptr;
    HRESULT(WINAPI* FromVariant)(VARIANT*, HUIANODE*) = nullptr;
    BOOL(WINAPI* Release)(HUIANODE) = nullptr;
};

template <typename Function>
bool Load(HMODULE library, const char* name, Function& function) {
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
    return function != nullptr;
}

constexpr NamedValue kControlTypes[] = {
    {50000, L"Button"}, {50001, L"Calendar"},   {50003, L"ComboBox"}, {50007, L"ListItem"},
    {50008, L"List"},   {50016, L"Spinner"},    {50020, L"Text"},     {50025, L"Custom"},
    {50026, L"Group"},  {50029, L"DataItem"},   {50032, L"Window"},   {50033, L"Pane"},
    {50034, L"Header"}, {50035, L"HeaderItem"}, {50036, L"Table"},
};

// The properties read of each node, with the names they are written with; the first two are
// the control type and the name. Wine's node functions give the element's own properties, not
// those of its patterns.
constexpr struct {
    int Id;
    const wchar_t* Name;
} kProperties[] = {
    {30003, L"type"},    {30005, L"name"}, {30008, L"focused"}, {30009, L"focusable"},
    {30010, L"enabled"}, {30135, L"live"}, {30013, L"help"},
};
// DescribeNode indexes the vector from ReadProperties by this count, in table order.
constexpr int kPropertyCount = sizeof kProperties / sizeof kProperties[0];

// A property as text: strings, numbers and booleans; empty when the node has none.
std::wstring VariantText(const VARIANT& value) {
    switch (value.vt) {
        case VT_BSTR:
            // Copies by the BSTR's stored length, which is 0 for a null BSTR.
            return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
        case VT_I4:
            return std::to_wstring(value.lVal);
        case VT_R8:
            // Doubles are truncated to whole numbers, so 2.9 prints as 2.
            return std::to_wstring(static_cast<long long>(value.dblVal));
        case VT_BOOL:
            return value.boolVal != VARIANT_FALSE ? L"true" : L"false";
        default:
            // Any other type, VT_EMPTY included, prints as empty, so DescribeNode leaves it out.
            return L"";
    }
}

std::wstring DescribeNode(const std::vector<std::wstring>& properties) {
    // Starts as "type N" and is replaced by the control-type name when properties[0] matches a
    // kControlTypes entry compared as decimal text.
    std::wstring line = L"type " + properties[0];
    for (const auto& named : kControlTypes) {
        if (std::to_wstring(named.Value) == properties[0]) line = named.Name;
    }
    line += L" \"" + properties[1] + L"\"";
    // Skips empty values, false, a live value of 0 and enabled=true. For example, focused=false
    // focusable=true enabled=true adds only " focusable=true".
    for (int i = 2; i < kPropertyCount; ++i) {
        const std::wstring& text = properties[static_cast<std::size_t>(i)];
        // Only what is there and says something.
        if (text.empty() || text == L"false" || (kProperties[i].Id == 30135 && text == L"0") ||
            (kProperties[i].Id == 30010 && text == L"true")) {
            continue;
        }
        line += std::wstring(L" ") + kProperties[i].Name + L"=" + text;
    }
    return line;
}

std::vector<std::wstring> ReadProperties(const UiaNodes& nodes, HUIANODE node) {
    std::vector<std::wstring> properties;
    for (const auto& property : kProperties) {
        VARIANT value;
        VariantInit(&value);
        // The HRESULT is not checked, so a property the call does not fill prints as nothing.
        nodes.GetPropertyValue(node, property.Id, &value);
        properties.push_back(VariantText(value));
        VariantClear(&value);
    }
    return properties;
}

// The node the navigation reaches, or null; the caller releases it.
HUIANODE NavigateTo(const UiaNodes& nodes, HUIANODE from, NavigateDirection direction) {
    // A true condition, with a cache request for the element alone, so navigation may stop at any
    // node and caches no properties or patterns.
    UiaCondition all{ConditionType_True};
    UiaCacheRequest request{&all, TreeScope_Element,         nullptr, 0, nullptr,
                            0,    AutomationElementMode_Full};
    SAFEARRAY* data = nullptr;
    BSTR structure = nullptr;
    HUIANODE found = nullptr;
    // On success the result array holds the node found, and structure describes the tree's shape.
    // Only the element at index 0,0 is used, and structure is freed unread.
    if (SUCCEEDED(nodes.Navigate(from, direction, &all, &request, &data, &structure)) &&
        data != nullptr) {
        LONG index[2] = {0, 0};
        VARIANT element;
        VariantInit(&element);
        if (SUCCEEDED(SafeArrayGetElement(data, index, &element))) {
            // FromVariant gives a node of its own for the caller to release, and the variant is
            // cleared afterwards.
            nodes.FromVariant(&element, &found);
            VariantClear(&element);
        }
        SafeArrayDestroy(data);
    }
    SysFreeString(structure);
    return found;
}

void WriteNodes(const UiaNodes& nodes, HUIANODE node, int depth) {
    WriteLine(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') +
              DescribeNode(ReadProperties(nodes, node)));
    // Nodes at depth 9 or deeper are written but their children are not, which bounds the
    // recursion on a tree that never ends.
    if (depth > 8) return;
    HUIANODE child = NavigateTo(nodes, node, Navigate_First);
    while (child != nullptr) {
        WriteNodes(nodes, child, depth + 1);
        // The next sibling is fetched before child is released, because navigation starts from
        // child.
        HUIANODE next = NavigateTo(nodes, child, Navigate_Next);
        nodes.Release(child);
        child = next;
    }
}

int WriteUiaTree(HWND window) {
    const HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
    UiaNodes nodes;
    // Exit code 4 when the library or any of the five functions is missing. The library is never
    // freed, so the pointers stay valid.
    if (library == nullptr || !Load(library, "UiaNodeFromHandle", nodes.FromHandle) ||
        !Load(library, "UiaNavigate", nodes.Navigate) ||
        !Load(library, "UiaGetPropertyValue", nodes.GetPropertyValue) ||
        !Load(library, "UiaHUiaNodeFromVariant", nodes.FromVariant) ||
        !Load(library, "UiaNodeRelease", nodes.Release)) {
        WriteLine(L"no node functions");
        return 4;
    }
    HUIANODE root = nullptr;
    const HRESULT result = nodes.FromHandle(window, &root);
    if (FAILED(result) || root == nullptr) {
        WriteLine(L"no node: " + Hex(result));
        return 4;
    }
    WriteNodes(nodes, root, 0);
    nodes.Release(root);
    return 0;
}

}  // namespace

int main() {
    int count = 0;
    // arguments[0] is the program itself, so at least a command and a caption are needed,
    // otherwise the exit code is 2.
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) return 2;
    const std::wstring command = arguments[1];
    HWND window = FindCaption(arguments[2]);
    if (window == nullptr) return 3;
    // COM is set up only after the window is found, and CoUninitialize at the end pairs with it
    // for every command.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int code = 0;
    if (command == L"uia") {
        code = WriteUiaTree(window);
    } else if (command == L"watch" && count == 4) {
        Watch(window, static_cast<DWORD>(std::wcstoul(arguments[3], nullptr, 10)));
    } else if (IAccessible* client = ClientOf(window)) {
        Object object;
        if (command == L"tree") {
            WriteTree({client, CHILDID_SELF}, 0);
        } else if (command == L"hostile") {
            Hostile(client);
        } else if (command == L"focus") {
            VARIANT focus;
            VariantInit(&focus);
            // The focus comes back as an object, as a numbered child of the client, or as neither,
            // which prints "no focus".
            client->get_accFocus(&focus);
            if (focus.vt == VT_DISPATCH && focus.pdispVal != nullptr) {
                IAccessible* focused = nullptr;
                focus.pdispVal->QueryInterface(__uuidof(IAccessible),
                                               reinterpret_cast<void**>(&focused));
                if (focused != nullptr) {
                    WriteLine(Describe({focused, CHILDID_SELF}));
                    focused->Release();
                }
            } else if (focus.vt == VT_I4) {
                // A numbered child borrows the client's reference, so nothing extra is released
                // for it.
                WriteLine(Describe({client, focus.lVal}));
            } else {
                WriteLine(L"no focus");
            }
            VariantClear(&focus);
        } else if ((command == L"do" || command == L"select") && count == 4 &&
                   Resolve(client, arguments[3], object)) {
            // "select" both moves the focus to the object and makes it the only selection.
            const HRESULT result =
                command == L"do"
                    ? object.Accessible->accDoDefaultAction(ChildVariant(object.Child))
                    : object.Accessible->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION,
                                                   ChildVariant(object.Child));
            WriteLine(FAILED(result) ? L"refused " + Hex(result) : L"done");
            // Drops the reference Resolve gave to found.
            object.Accessible->Release();
        } else if (command == L"value" && count == 5 && Resolve(client, arguments[3], object)) {
            std::wstring text = arguments[4];
            // Each "|" becomes a NUL, and the BSTR is built with the full length so the NULs are
            // kept. "a|b" gives the three characters a, NUL, b.
            for (wchar_t& c : text) {
                if (c == L'|') c = L'\0';
            }
            BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            const HRESULT result =
                object.Accessible->put_accValue(ChildVariant(object.Child), value);
            SysFreeString(value);
            WriteLine(FAILED(result) ? L"refused " + Hex(result) : L"done");
            object.Accessible->Release();
        } else {
            // An unknown command, a wrong argument count or a path that does not resolve.
            code = 2;
        }
        client->Release();
    } else {
        // No client object; ClientOf has already printed why.
        code = 4;
    }
    CoUninitialize();
    return code;
}
