// The Windows backend's accessible objects, called in the program's process as the system's
// clients call them: MSAA through the system's own AccessibleObjectFromWindow, and the UI
// Automation providers and their patterns directly (Wine's client side has no pattern calls).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/accessibility/AccessibleNode.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/accessibility/Win32Accessibility.h"
#include "platform/winapi/WideText.h"
#include "tests/platform/Recorder.h"
#include "tests/platform/accessibility/SampleTree.h"
#include "tests/platform/win32/accessibility/BridgeCasesText.h"

namespace spanly {
namespace {

// Builds a VT_I4 child VARIANT, the form every MSAA call here takes for its child: CHILDID_SELF
// for the object itself, 1 and up for children by position, and a node's id negated for any node
// of the tree. It holds no pointer or string, so it needs no VariantClear.
VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// A COM reference released at the end of its scope.
template <typename Interface>
struct Ref {
    // The one reference this wrapper owns, or null when empty; the destructor releases it only
    // when it is non-null.
    Interface* Object = nullptr;
    Ref() = default;
    explicit Ref(Interface* object) : Object(object) {}
    // Copying is deleted so that each reference is released exactly once.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (Object != nullptr) Object->Release();
    }
    Interface* operator->() const { return Object; }
    // Hands the slot to an out-parameter such as QueryInterface's. Whatever the slot already holds
    // is overwritten without a Release, so it is only called on an empty Ref.
    void** Out() { return reinterpret_cast<void**>(&Object); }
};

std::wstring Take(BSTR text) {
    std::wstring result = text == nullptr ? L"<none>" : std::wstring(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

// The sample tree in a real window.
class Win32AccessibilityTest : public ::testing::Test {
  protected:
    // Opens the window with the recorder as its message sink, turns the WindowId into the HWND
    // that Win32 calls take, and only then exposes the sample tree's root in it, so a client
    // asking the window finds the tree. The location and hit cases below are measured in this
    // window's client coordinates.
    Win32AccessibilityTest() {
        WindowParams params;
        params.Caption = "Spanly";
        params.Position = {100, 100};
        params.ClientSize = {336, 369};
        window = platform.Windows().OpenWindow(params, &recorder);
        hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
        tree.Root.ExposeIn(window);
    }

    // The window's client object, fetched as a client fetches it.
    IAccessible* Client() {
        // The caller owns the returned reference. If the call fails, the EXPECT records the
        // failure and the pointer stays null.
        IAccessible* client = nullptr;
        EXPECT_EQ(
            AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&client)),
            S_OK);
        return client;
    }
    // The requests that reached the window, once the queue has been taken.
    std::vector<AccessibleRequest> TakeRequests() {
        // Requests are posted during a client's call, not carried out in it. Dispatching every
        // queued message delivers them to the window, where the recorder logs them as
        // AccessibilityRequest messages. Clearing the log afterwards means each call reports only
        // the requests made since the previous one.
        Message message;
        while (platform.Loop().PeekNextMessage(message)) platform.Loop().DispatchToWindow(message);
        std::vector<AccessibleRequest> requests;
        for (const Message& m : recorder.Of(MessageKind::AccessibilityRequest)) {
            requests.push_back(m.Request);
        }
        recorder.Messages.clear();
        return requests;
    }
    template <typename Pattern>
    Pattern* PatternOf(const AccessibleNode& node, PATTERNID id) {
        Ref<IRawElementProviderSimple> element(platform.Accessibility().ProviderOf(node));
        Ref<IUnknown> unknown;
        // A missing pattern is still answered with S_OK and a null object, so asking for one the
        // role lacks fails no expectation here.
        EXPECT_EQ(element->GetPatternProvider(id, &unknown.Object), S_OK);
        if (unknown.Object == nullptr) return nullptr;
        Pattern* pattern = nullptr;
        unknown->QueryInterface(__uuidof(Pattern), reinterpret_cast<void**>(&pattern));
        return pattern;
    }

    // The platform is created on this executable's own instance handle.
    Win32Platform platform{GetModuleHandleW(nullptr)};
    Recorder recorder;
    WindowId window = kNoWindow;
    HWND hwnd = nullptr;
    SampleTree tree;
};

TEST_F(Win32AccessibilityTest, MsaaClientReadsTheTreeFromTheModel) {
    // The client object is fetched through the system's AccessibleObjectFromWindow, not taken from
    // the backend directly.
    Ref<IAccessible> client(Client());
    ASSERT_NE(client.Object, nullptr);
    // Objects cross to other processes as IDispatch.
    Ref<IDispatch> dispatch;
    EXPECT_EQ(client->QueryInterface(__uuidof(IDispatch), dispatch.Out()), S_OK);
    // CHILDID_SELF addresses the client object itself, which stands for the tree's root.
    const VARIANT self = Child(CHILDID_SELF);
    BSTR text = nullptr;
    client->get_accName(self, &text);
    EXPECT_EQ(Take(text), L"Spanly");
    VARIANT role;
    client->get_accRole(self, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
    LONG children = 0;
    client->get_accChildCount(&children);
    // The root has three children.
    EXPECT_EQ(children, 3);

    // Children by number, from 1; the picker's are objects of their own.
    Ref<IDispatch> pickerObject;
    // Child 1 of the client is the picker, returned as an IDispatch and narrowed to IAccessible
    // below.
    ASSERT_EQ(client->get_accChild(Child(1), &pickerObject.Object), S_OK);
    Ref<IAccessible> pickerAccessible;
    pickerObject->QueryInterface(__uuidof(IAccessible), pickerAccessible.Out());
    Ref<IDispatch> tableObject;
    // The picker's child 1 is its table, again an object of its own rather than a plain child
    // number.
    pickerAccessible->get_accChild(Child(1), &tableObject.Object);
    Ref<IAccessible> tableAccessible;
    tableObject->QueryInterface(__uuidof(IAccessible), tableAccessible.Out());
    tableAccessible->get_accRole(self, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TABLE);

    // Any node of the tree by its id negated, as events name it.
    const struct {
        const AccessibleNode* Node;
        LONG Role;
        const wchar_t* Name;
        const wchar_t* Value;
        LONG States;
    } kCases[] = {
        {tree.Cells[3].get(), ROLE_SYSTEM_CELL, L"2 марта", L"<none>",
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED |
             STATE_SYSTEM_FOCUSED},
        {tree.Cells[0].get(), ROLE_SYSTEM_COLUMNHEADER, L"Вс", L"<none>", 0},
        {&tree.Month, ROLE_SYSTEM_COMBOBOX, L"Месяц", L"Январь",
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_HASPOPUP},
        {&tree.Year, ROLE_SYSTEM_SPINBUTTON, L"Год", L"2026", STATE_SYSTEM_FOCUSABLE},
        {&tree.Up, ROLE_SYSTEM_PUSHBUTTON, L"Больше", L"<none>", 0},
        {&tree.Count, ROLE_SYSTEM_STATICTEXT, L"26", L"<none>", 0},
    };
    for (const auto& expected : kCases) {
        // Each node is reached through the client object by its id negated, with no need to walk
        // down to its parent.
        const VARIANT id = Child(-static_cast<LONG>(expected.Node->Id()));
        client->get_accName(id, &text);
        EXPECT_EQ(Take(text), expected.Name);
        client->get_accValue(id, &text);
        EXPECT_EQ(Take(text), expected.Value) << expected.Name;
        client->get_accRole(id, &role);
        EXPECT_EQ(role.lVal, expected.Role) << expected.Name;
        VARIANT state;
        client->get_accState(id, &state);
        EXPECT_EQ(state.lVal, expected.States) << expected.Name;
    }

    // Places on the screen.
    const Point origin = platform.Windows().ClientToScreen(window, {0, 0});
    LONG left = 0, top = 0, width = 0, height = 0;
    // accLocation answers left, top, width and height in screen coordinates; the comparison turns
    // them into a rectangle. The day cell sits at client (58, 84) and is 50 by 36, so its right
    // and bottom are 108 and 120.
    client->accLocation(&left, &top, &width, &height,
                        Child(-static_cast<LONG>(tree.Cells[3]->Id())));
    EXPECT_EQ((Rect{left, top, left + width, top + height}),
              (Rect{origin.X + 58, origin.Y + 84, origin.X + 108, origin.Y + 120}));
    // Down from the header "Пн" is the day 2.
    VARIANT below;
    // From child 2 of the table (the header named in the comment above), NAVDIR_DOWN leads to the
    // first day row's cell in the same column. The answer is a VT_DISPATCH whose reference the
    // test releases after narrowing it.
    ASSERT_EQ(tableAccessible->accNavigate(NAVDIR_DOWN, Child(2), &below), S_OK);
    Ref<IAccessible> belowCell;
    below.pdispVal->QueryInterface(__uuidof(IAccessible), belowCell.Out());
    below.pdispVal->Release();
    belowCell->get_accName(self, &text);
    EXPECT_EQ(Take(text), L"2 марта");
}

TEST_F(Win32AccessibilityTest, MsaaRequestsAreAnsweredAtOnceAndCarriedOutFromTheQueue) {
    Ref<IAccessible> client(Client());
    bool ran = false;
    // OnRequest shows whether any of the program's own code ran inside the client's calls.
    tree.Up.OnRequest = [&ran](const AccessibleRequest&) { ran = true; };
    EXPECT_EQ(client->accDoDefaultAction(Child(-static_cast<LONG>(tree.Up.Id()))), S_OK);
    EXPECT_EQ(
        client->accSelect(SELFLAG_TAKESELECTION, Child(-static_cast<LONG>(tree.Cells[4]->Id()))),
        S_OK);
    // The spaces around the number are accepted: the posted request carries 2030.
    BSTR value = SysAllocString(L" 2030 ");
    EXPECT_EQ(client->put_accValue(Child(-static_cast<LONG>(tree.Year.Id())), value), S_OK);
    SysFreeString(value);
    EXPECT_FALSE(ran);  // nothing of the program ran inside the calls

    // Only after the queue is dispatched do the three requests arrive, in the order they were
    // made.
    const std::vector<AccessibleRequest> requests = TakeRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Kind, AccessibleRequestKind::DoAction);
    EXPECT_EQ(requests[0].Node, tree.Up.Id());
    EXPECT_EQ(requests[0].Index, 0);
    EXPECT_EQ(requests[1].Kind, AccessibleRequestKind::SelectChild);
    // Selecting a cell posts SelectChild on the table that holds it, with the cell's index among
    // the table's children, here 4.
    EXPECT_EQ(requests[1].Node, tree.Table.Id());
    EXPECT_EQ(requests[1].Index, 4);
    EXPECT_EQ(requests[2].Kind, AccessibleRequestKind::SetValue);
    EXPECT_EQ(requests[2].Value, 2030);
}

// A request that would not be carried out says so at once, and nothing reaches the queue: to a
// window behind a box (disabled, as a box leaves its owner). A disabled node's refusals are the
// contract's.
TEST_F(Win32AccessibilityTest, RequestsThatWouldNotBeCarriedOutAreRefused) {
    Ref<IAccessible> client(Client());
    Ref<IInvokeProvider> invoke(PatternOf<IInvokeProvider>(tree.Up, UIA_InvokePatternId));
    ASSERT_NE(invoke.Object, nullptr);
    // Makes the same four calls each time, three through MSAA and one through the Invoke pattern,
    // and returns their answers in that order. The BSTR is freed only after every call has used
    // it.
    const auto requests = [&] {
        BSTR value = SysAllocString(L"2030");
        const std::vector<HRESULT> answers{
            client->accDoDefaultAction(Child(-static_cast<LONG>(tree.Up.Id()))),
            client->accSelect(SELFLAG_TAKESELECTION,
                              Child(-static_cast<LONG>(tree.Cells[4]->Id()))),
            client->put_accValue(Child(-static_cast<LONG>(tree.Year.Id())), value),
            invoke->Invoke()};
        SysFreeString(value);
        return answers;
    };
    const HRESULT refused = E_FAIL;
    const HRESULT notEnabled = static_cast<HRESULT>(0x80040200);  // UIA_E_ELEMENTNOTENABLED
    // While the window is disabled, MSAA refuses with E_FAIL and UI Automation with its
    // not-enabled code, and nothing is posted.
    platform.Windows().EnableWindow(window, false);
    EXPECT_EQ(requests(), (std::vector<HRESULT>{refused, refused, refused, notEnabled}));
    EXPECT_TRUE(TakeRequests().empty());
    platform.Windows().EnableWindow(window, true);
    // Once the window is enabled again, the same four calls succeed and post one request each.
    EXPECT_EQ(requests(), (std::vector<HRESULT>{S_OK, S_OK, S_OK, S_OK}));
    EXPECT_EQ(TakeRequests().size(), 4u);
}

TEST_F(Win32AccessibilityTest, AnEmptiedYearFieldShowsNoValue) {
    // As the year field describes itself once the user deletes its digits: no text, and the
    // lowest year as the number that the calendar beside it follows.
    tree.Year.SetText("");
    // The numeric value stays 1900 while the text is empty.
    tree.Year.SetValue(AccessibleValue{1900, 1900, 2500, 1}, "");
    Ref<IAccessible> client(Client());
    BSTR text = nullptr;
    // MSAA answers S_FALSE and no string for an empty text. The Value pattern, by contrast,
    // answers S_OK with an empty string, and the RangeValue pattern still gives the number.
    EXPECT_EQ(client->get_accValue(Child(-static_cast<LONG>(tree.Year.Id())), &text), S_FALSE);
    EXPECT_EQ(Take(text), L"<none>");
    Ref<IValueProvider> shown(PatternOf<IValueProvider>(tree.Year, UIA_ValuePatternId));
    ASSERT_NE(shown.Object, nullptr);
    ASSERT_EQ(shown->get_Value(&text), S_OK);
    EXPECT_EQ(Take(text), L"");
    Ref<IRangeValueProvider> range(
        PatternOf<IRangeValueProvider>(tree.Year, UIA_RangeValuePatternId));
    double number = 0;
    range->get_Value(&number);
    EXPECT_EQ(number, 1900);
}

TEST_F(Win32AccessibilityTest, HostileMsaaCallsAreRefusedAndChangeNothing) {
    Ref<IAccessible> client(Client());
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"garbage");
    BSTR name = nullptr;
    // Past the last child, a node of no window's tree, no number at all.
    const AccessibleNode stranger(AccessibleRole::Label);
    // Past the third child; the stranger's id; LONG_MIN, whose negation overflows a LONG; a large
    // id that no node has; and a VARIANT that is not VT_I4 at all. Each must be refused with
    // E_INVALIDARG.
    const VARIANT kBad[] = {Child(4), Child(-static_cast<LONG>(stranger.Id())), Child(LONG_MIN),
                            Child(-2000000000), text};
    for (const VARIANT& bad : kBad) {
        EXPECT_EQ(client->get_accName(bad, &name), E_INVALIDARG);
        // On refusal the out-string stays null, so the caller has nothing to free.
        EXPECT_EQ(name, nullptr);
        EXPECT_EQ(client->accDoDefaultAction(bad), E_INVALIDARG);
    }
    // VariantClear frees the BSTR held by the VT_BSTR case.
    VariantClear(&text);
    const VARIANT yearId = Child(-static_cast<LONG>(tree.Year.Id()));
    // A number, then a NUL and more: all of the string's length is read.
    const std::wstring kGarbage[] = {L"",
                                     L"20x6",
                                     L"1899",
                                     L"2501",
                                     L"99999999999999999999",
                                     L"-2001",
                                     {L"2001\0"
                                      L"7",
                                      6}};
    for (const std::wstring& value : kGarbage) {
        // SysAllocStringLen keeps the embedded NUL, and the length travels with the string.
        BSTR garbage = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
        EXPECT_EQ(client->put_accValue(yearId, garbage), E_INVALIDARG);
        SysFreeString(garbage);
    }
    // A null BSTR is refused as well.
    EXPECT_EQ(client->put_accValue(yearId, nullptr), E_INVALIDARG);
    // Only taking the selection is accepted; adding to it is refused.
    EXPECT_EQ(
        client->accSelect(SELFLAG_ADDSELECTION, Child(-static_cast<LONG>(tree.Cells[2]->Id()))),
        E_INVALIDARG);
    // The month list has no selectable state, so it cannot be selected.
    EXPECT_EQ(client->accSelect(SELFLAG_TAKESELECTION, Child(-static_cast<LONG>(tree.Month.Id()))),
              E_INVALIDARG);
    VARIANT end;
    // 99 is not a navigation direction.
    EXPECT_EQ(client->accNavigate(99, Child(CHILDID_SELF), &end), E_INVALIDARG);
    // A null out-pointer is answered with E_POINTER rather than written through.
    EXPECT_EQ(client->get_accName(Child(CHILDID_SELF), nullptr), E_POINTER);

    // An object whose node went (a closed list's item), and all of them once the window went.
    Ref<IDispatch> cellObject;
    // Fetches the last day cell's own object, which outlives its node in the test.
    ASSERT_EQ(
        client->get_accChild(Child(-static_cast<LONG>(tree.Cells[5]->Id())), &cellObject.Object),
        S_OK);
    Ref<IAccessible> cell;
    cellObject->QueryInterface(__uuidof(IAccessible), cell.Out());
    // Cells[5] is the last cell, so pop_back destroys its node. The object fetched for it then
    // answers CO_E_OBJNOTCONNECTED.
    tree.Cells.pop_back();
    EXPECT_EQ(cell->get_accName(Child(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(cell->accDoDefaultAction(Child(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
    // Once the window is destroyed, the client object answers CO_E_OBJNOTCONNECTED too, for itself
    // and for its nodes, and no request was posted at any point.
    platform.Windows().DestroyWindow(window);
    EXPECT_EQ(client->get_accName(Child(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(client->accDoDefaultAction(Child(-static_cast<LONG>(tree.Up.Id()))),
              CO_E_OBJNOTCONNECTED);
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(Win32AccessibilityTest, UiaElementsHaveTheirControlTypesAndTheirPlaceInTheTree) {
    const struct {
        const AccessibleNode* Node;
        int ControlType;
    } kCases[] = {
        {&tree.Picker, 50026},
        {&tree.Table, 50001},
        {tree.Cells[0].get(), 50035},
        {tree.Cells[2].get(), 50029},
        {&tree.Month, 50003},
        {&tree.Year, 50016},
        {&tree.Up, 50000},
        {&tree.Count, 50020},
    };
    for (const auto& expected : kCases) {
        // The provider reference from ProviderOf is owned by the Ref and released at the end of
        // each turn.
        Ref<IRawElementProviderSimple> element(platform.Accessibility().ProviderOf(*expected.Node));
        VARIANT type;
        ASSERT_EQ(element->GetPropertyValue(UIA_ControlTypePropertyId, &type), S_OK);
        EXPECT_EQ(type.lVal, expected.ControlType) << expected.Node->Name();
    }
    Ref<IRawElementProviderSimple> countElement(platform.Accessibility().ProviderOf(tree.Count));
    VARIANT live;
    countElement->GetPropertyValue(UIA_LiveSettingPropertyId, &live);
    // The count label announces its changes politely.
    EXPECT_EQ(live.lVal, 1);  // polite
    VARIANT labelledBy;
    countElement->GetPropertyValue(UIA_LabeledByPropertyId, &labelledBy);
    // LabeledBy comes back as VT_UNKNOWN. It is narrowed to a simple provider, and the IUnknown
    // from the VARIANT is released by hand.
    ASSERT_EQ(labelledBy.vt, VT_UNKNOWN);
    Ref<IRawElementProviderSimple> label;
    labelledBy.punkVal->QueryInterface(__uuidof(IRawElementProviderSimple), label.Out());
    labelledBy.punkVal->Release();
    VARIANT name;
    label->GetPropertyValue(UIA_NamePropertyId, &name);
    EXPECT_EQ(std::wstring(name.bstrVal), L"Дней между двумя датами");
    VariantClear(&name);

    // The root's first child is the picker; a day's parent is its calendar; its runtime id is
    // its node's.
    Ref<IRawElementProviderFragment> rootFragment;
    Ref<IRawElementProviderSimple> rootElement(platform.Accessibility().ProviderOf(tree.Root));
    rootElement->QueryInterface(__uuidof(IRawElementProviderFragment), rootFragment.Out());
    Ref<IRawElementProviderFragment> first;
    // The root's first child through UI Automation navigation, checked by its control type.
    rootFragment->Navigate(NavigateDirection_FirstChild, &first.Object);
    VARIANT type;
    Ref<IRawElementProviderSimple> firstSimple;
    first->QueryInterface(__uuidof(IRawElementProviderSimple), firstSimple.Out());
    firstSimple->GetPropertyValue(UIA_ControlTypePropertyId, &type);
    EXPECT_EQ(type.lVal, 50026);
    Ref<IRawElementProviderSimple> dayElement(platform.Accessibility().ProviderOf(*tree.Cells[3]));
    Ref<IRawElementProviderFragment> day;
    dayElement->QueryInterface(__uuidof(IRawElementProviderFragment), day.Out());
    SAFEARRAY* runtimeId = nullptr;
    ASSERT_EQ(day->GetRuntimeId(&runtimeId), S_OK);
    LONG index = 1;
    int part = 0;
    // Element 1 of the runtime id array is the node's id.
    SafeArrayGetElement(runtimeId, &index, &part);
    SafeArrayDestroy(runtimeId);
    EXPECT_EQ(part, static_cast<int>(tree.Cells[3]->Id()));
    Ref<IRawElementProviderFragmentRoot> fragmentRoot;
    day->get_FragmentRoot(&fragmentRoot.Object);
    Ref<IRawElementProviderFragment> focused;
    // The fragment root's focus is the same day cell that MSAA reports as focused.
    ASSERT_EQ(fragmentRoot->GetFocus(&focused.Object), S_OK);
    ASSERT_NE(focused.Object, nullptr);
    focused->GetRuntimeId(&runtimeId);
    SafeArrayGetElement(runtimeId, &index, &part);
    SafeArrayDestroy(runtimeId);
    EXPECT_EQ(part, static_cast<int>(tree.Cells[3]->Id()));
}

TEST_F(Win32AccessibilityTest, UiaPatternsReadTheModelAndPostRequests) {
    // The calendar: a grid of day rows below its header row.
    Ref<IGridProvider> grid(PatternOf<IGridProvider>(tree.Table, UIA_GridPatternId));
    ASSERT_NE(grid.Object, nullptr);
    int rows = 0, columns = 0;
    // The header row is not counted. The four day cells Cells[2] to Cells[5] fill two rows of two,
    // so Cells[i] lies at row (i-2)/2 and column (i-2)%2. GetItem(1, 1) is therefore Cells[5], and
    // Cells[4] is row 1, column 0.
    grid->get_RowCount(&rows);
    grid->get_ColumnCount(&columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    Ref<IRawElementProviderSimple> item;
    ASSERT_EQ(grid->GetItem(1, 1, &item.Object), S_OK);
    VARIANT name;
    item->GetPropertyValue(UIA_NamePropertyId, &name);
    EXPECT_EQ(std::wstring(name.bstrVal), L"9 марта");
    VariantClear(&name);
    Ref<IRawElementProviderSimple> none;
    // Row 2 is one past the last row, and -1 is negative; both are refused.
    EXPECT_EQ(grid->GetItem(2, 0, &none.Object), E_INVALIDARG);
    EXPECT_EQ(grid->GetItem(-1, 0, &none.Object), E_INVALIDARG);
    Ref<ITableProvider> tablePattern(PatternOf<ITableProvider>(tree.Table, UIA_TablePatternId));
    SAFEARRAY* headers = nullptr;
    tablePattern->GetColumnHeaders(&headers);
    LONG last = -1;
    // An upper bound of 1 means two column headers.
    SafeArrayGetUBound(headers, 1, &last);
    SafeArrayDestroy(headers);
    EXPECT_EQ(last, 1);
    Ref<ISelectionProvider> selection(
        PatternOf<ISelectionProvider>(tree.Table, UIA_SelectionPatternId));
    SAFEARRAY* selected = nullptr;
    selection->GetSelection(&selected);
    // An upper bound of 0 means exactly one selected day.
    SafeArrayGetUBound(selected, 1, &last);
    SafeArrayDestroy(selected);
    EXPECT_EQ(last, 0);

    // A day: its place, its header, its selection.
    Ref<IGridItemProvider> place(
        PatternOf<IGridItemProvider>(*tree.Cells[4], UIA_GridItemPatternId));
    int row = -1, column = -1;
    place->get_Row(&row);
    place->get_Column(&column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    Ref<ISelectionItemProvider> day(
        PatternOf<ISelectionItemProvider>(*tree.Cells[4], UIA_SelectionItemPatternId));
    BOOL isSelected = TRUE;
    day->get_IsSelected(&isSelected);
    EXPECT_FALSE(isSelected);
    // Select posts a SelectChild request; AddToSelection is refused as an invalid operation.
    EXPECT_EQ(day->Select(), S_OK);
    EXPECT_EQ(day->AddToSelection(), uia::kInvalidOperation);

    // The month list and the year field.
    Ref<IExpandCollapseProvider> list(
        PatternOf<IExpandCollapseProvider>(tree.Month, UIA_ExpandCollapsePatternId));
    ExpandCollapseState state = ExpandCollapseState_Expanded;
    list->get_ExpandCollapseState(&state);
    EXPECT_EQ(state, ExpandCollapseState_Collapsed);
    // Expand posts an Expand request and leaves the list's state to the program.
    EXPECT_EQ(list->Expand(), S_OK);
    Ref<IValueProvider> monthValue(PatternOf<IValueProvider>(tree.Month, UIA_ValuePatternId));
    BSTR text = nullptr;
    monthValue->get_Value(&text);
    EXPECT_EQ(Take(text), L"Январь");
    // The month's text cannot be set; this call posts nothing.
    EXPECT_EQ(monthValue->SetValue(L"Март"), uia::kInvalidOperation);
    Ref<IRangeValueProvider> range(
        PatternOf<IRangeValueProvider>(tree.Year, UIA_RangeValuePatternId));
    double value = 0, minimum = 0, maximum = 0;
    range->get_Value(&value);
    range->get_Minimum(&minimum);
    range->get_Maximum(&maximum);
    EXPECT_EQ((std::vector<double>{value, minimum, maximum}),
              (std::vector<double>{2026, 1900, 2500}));
    // Posts SetValue with 2030.
    EXPECT_EQ(range->SetValue(2030), S_OK);
    // The year field's text is set as its number, by the same rule as through MSAA.
    Ref<IValueProvider> yearText(PatternOf<IValueProvider>(tree.Year, UIA_ValuePatternId));
    // The empty, non-digit, fractional and above-maximum texts are all refused, and none of them
    // posts a request.
    for (const wchar_t* bad : {L"", L"20x6", L"2000.5", L"2501"}) {
        EXPECT_EQ(yearText->SetValue(bad), E_INVALIDARG) << bad;
    }
    // Surrounding spaces are trimmed, so this posts SetValue with 2031.
    EXPECT_EQ(yearText->SetValue(L" 2031 "), S_OK);
    Ref<IInvokeProvider> press(PatternOf<IInvokeProvider>(tree.Down, UIA_InvokePatternId));
    EXPECT_EQ(press->Invoke(), S_OK);
    // No pattern that the role lacks.
    EXPECT_EQ(PatternOf<IGridProvider>(tree.Month, UIA_GridPatternId), nullptr);

    // Only the accepted calls posted requests, and they arrive in call order: the day selection,
    // which names the table with index 4 just as through MSAA, then Expand, the number, the text
    // and the press.
    const std::vector<AccessibleRequest> requests = TakeRequests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].Kind, AccessibleRequestKind::SelectChild);
    EXPECT_EQ(requests[0].Node, tree.Table.Id());
    EXPECT_EQ(requests[0].Index, 4);
    EXPECT_EQ(requests[1].Kind, AccessibleRequestKind::Expand);
    EXPECT_EQ(requests[1].Node, tree.Month.Id());
    EXPECT_EQ(requests[2].Kind, AccessibleRequestKind::SetValue);
    EXPECT_EQ(requests[2].Value, 2030);
    EXPECT_EQ(requests[3].Kind, AccessibleRequestKind::SetValue);
    EXPECT_EQ(requests[3].Value, 2031);
    EXPECT_EQ(requests[4].Kind, AccessibleRequestKind::DoAction);
    EXPECT_EQ(requests[4].Node, tree.Down.Id());

    // A pattern whose node went answers that it is not there.
    tree.Cells.pop_back();
    tree.Cells.pop_back();
    EXPECT_EQ(day->Select(), uia::kElementNotAvailable);
    EXPECT_EQ(place->get_Row(&row), uia::kElementNotAvailable);
    EXPECT_TRUE(TakeRequests().empty());
}

// The WinEvents that the model's changes raise, as an out-of-context hook records them.
std::vector<std::pair<DWORD, LONG>>* recordedEvents = nullptr;

// Keeps only events about a window's client object, as an event id and a child id. Events about
// other objects of the window are ignored. Nothing is recorded while no list is set.
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (recordedEvents != nullptr && object == OBJID_CLIENT) {
        recordedEvents->push_back({event, child});
    }
}

// The WinEvents from first to last that the program's own objects raise while `act` runs and
// the hook's calls are taken.
std::vector<std::pair<DWORD, LONG>> WinEventsOf(DWORD first, DWORD last,
                                                const std::function<void()>& act) {
    std::vector<std::pair<DWORD, LONG>> events;
    recordedEvents = &events;
    // The hook is limited to this process and covers all of its threads. An out-of-context hook is
    // called through this thread's message queue, so the queue must be pumped for anything to be
    // recorded.
    const HWINEVENTHOOK hook = SetWinEventHook(first, last, nullptr, RecordEvent,
                                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook, nullptr);
    act();
    // The queue is pumped 50 times with a 2 ms pause each time, giving late events at least about
    // 100 ms to arrive. An event raised later than that is not recorded.
    for (int turn = 0; turn < 50; ++turn) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(2);
    }
    // Unhooking comes before the pointer is cleared, and the returned list is the one the callback
    // filled.
    UnhookWinEvent(hook);
    recordedEvents = nullptr;
    return events;
}

TEST_F(Win32AccessibilityTest, ModelChangesRaiseWinEventsNamingTheirObjects) {
    // A day move in the focused calendar, and a new year with the count that follows it.
    const auto events = WinEventsOf(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, [&] {
        // Moves the selection and the active descendant from the focused day Cells[3] to Cells[2],
        // then sets a new year.
        tree.Table.SelectOnly(tree.Cells[2].get());
        tree.Table.SetActiveDescendant(tree.Cells[2].get());
        tree.SetYear(2027);
    });
    const auto id = [](const AccessibleNode& node) { return -static_cast<LONG>(node.Id()); };
    // The exact order required: state changes of the day that lost the selection and of the one
    // that gained it, then the selection, the focus, the year's value, the count's new name, and
    // the count's live-region change. Comparing whole lists means an extra, missing or reordered
    // event fails the test.
    const std::vector<std::pair<DWORD, LONG>> expected = {
        {EVENT_OBJECT_STATECHANGE, id(*tree.Cells[3])},
        {EVENT_OBJECT_STATECHANGE, id(*tree.Cells[2])},
        {EVENT_OBJECT_SELECTION, id(*tree.Cells[2])},
        {EVENT_OBJECT_FOCUS, id(*tree.Cells[2])},
        {EVENT_OBJECT_VALUECHANGE, id(tree.Year)},
        {EVENT_OBJECT_NAMECHANGE, id(tree.Count)},
        {EVENT_OBJECT_LIVEREGIONCHANGED, id(tree.Count)},
    };
    EXPECT_EQ(events, expected);
}

// A location change tells that the object moved: its text drawn elsewhere inside the same box
// raises none.
TEST_F(Win32AccessibilityTest, OnlyABoxThatMovesTellsItsNewLocation) {
    const auto id = [](const AccessibleNode& node) { return -static_cast<LONG>(node.Id()); };
    const struct {
        const char* What;
        std::function<void()> Change;
        std::vector<std::pair<DWORD, LONG>> Events;
    } cases[] = {
        {"the count's box",
         [&] {
             // Moving the count's box raises one location change for the count.
             tree.Count.SetBounds({160, 280, 210, 296});
         },
         {{EVENT_OBJECT_LOCATIONCHANGE, id(tree.Count)}}},
        {"the count's text in its box",
         [&] {
             // New character bounds inside the unchanged box raise nothing.
             tree.Count.SetCharacterBounds({{170, 280, 180, 296}, {180, 280, 190, 296}});
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The hook watches only location changes, so the list holds nothing else.
        EXPECT_EQ(WinEventsOf(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, c.Change),
                  c.Events);
    }
}

TEST_F(Win32AccessibilityTest, TheFirstClientFindsTheTreesCompletedInItsAnswer) {
    // Until a client asks, the windows leave out what costs most (a calendar's cells); the
    // first request has each of them complete its tree before it is answered, telling no one.
    EXPECT_FALSE(platform.Accessibility().AccessibilityInUse());
    AccessibleNode late(AccessibleRole::Label);
    // The recorder appends a fourth child when the platform reports that accessibility has
    // started. That happens during the first request, before it is answered.
    recorder.OnMessage = [&](const Message& message) {
        if (message.Kind == MessageKind::AccessibilityStarted) tree.Root.AppendChild(late);
    };
    const auto events = WinEventsOf(EVENT_MIN, EVENT_MAX, [&] {
        Ref<IAccessible> client(Client());
        EXPECT_TRUE(platform.Accessibility().AccessibilityInUse());
        LONG children = 0;
        client->get_accChildCount(&children);
        // The first answer already counts the appended child: 3 plus 1.
        EXPECT_EQ(children, 4);
        // A second client does not start accessibility again, so the start is reported exactly
        // once.
        Ref<IAccessible> again(Client());
        EXPECT_EQ(recorder.Count(MessageKind::AccessibilityStarted), 1);
    });
    // Completing the tree raises no WinEvent of any kind.
    EXPECT_TRUE(events.empty());
}

// One line of the accessibility contract (BridgeCases.txt): kind | node | argument | expected.
struct BridgeCase {
    // The 1-based line of the text the case came from, kept for tracing.
    int Line = 0;
    std::string Kind;
    std::string Node;
    std::string Argument;
    std::string Expected;
};

// Splits the text into lines and skips empty ones and those starting with '#'. Each remaining line
// is split on '|', and every field is trimmed of spaces only, not tabs. The fields are then padded
// or cut to four. For example, "a | b" gives "a", "b", "" and "".
std::vector<BridgeCase> ReadBridgeCases(std::string_view text) {
    std::vector<BridgeCase> cases;
    std::istringstream lines{std::string(text)};
    std::string line;
    // The counter advances on skipped lines too, so Line matches the line in the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');) {
            // A field of only spaces has no first non-space character and becomes empty.
            const auto first = field.find_first_not_of(' ');
            const auto last = field.find_last_not_of(' ');
            fields.push_back(first == std::string::npos ? ""
                                                        : field.substr(first, last - first + 1));
        }
        // Fields past the fourth are dropped, and missing ones, including an empty last field
        // after a trailing '|', become empty.
        fields.resize(4);
        cases.push_back({number, fields[0], fields[1], fields[2], fields[3]});
    }
    return cases;
}

// The contract's words in MSAA's and UI Automation's.
const std::map<std::string, std::pair<LONG, int>> kRoles = {
    {"window", {ROLE_SYSTEM_CLIENT, 50032}},
    {"grouping", {ROLE_SYSTEM_GROUPING, 50026}},
    {"table", {ROLE_SYSTEM_TABLE, 50001}},
    {"column-header", {ROLE_SYSTEM_COLUMNHEADER, 50035}},
    {"table-cell", {ROLE_SYSTEM_CELL, 50029}},
    {"combo-box", {ROLE_SYSTEM_COMBOBOX, 50003}},
    {"spin-button", {ROLE_SYSTEM_SPINBUTTON, 50016}},
    {"push-button", {ROLE_SYSTEM_PUSHBUTTON, 50000}},
    {"label", {ROLE_SYSTEM_STATICTEXT, 50020}},
};
// A state as MSAA's bits that show it (UNAVAILABLE the lack of enabled), and the UI Automation
// property that tells it, 0 for none.
const std::map<std::string, std::pair<LONG, PROPERTYID>> kStates = {
    {"enabled", {STATE_SYSTEM_UNAVAILABLE, UIA_IsEnabledPropertyId}},
    {"focusable", {STATE_SYSTEM_FOCUSABLE, UIA_IsKeyboardFocusablePropertyId}},
    {"focused", {STATE_SYSTEM_FOCUSED, UIA_HasKeyboardFocusPropertyId}},
    {"selectable", {STATE_SYSTEM_SELECTABLE, 0}},
    {"selected", {STATE_SYSTEM_SELECTED, UIA_SelectionItemIsSelectedPropertyId}},
    {"expandable", {STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_EXPANDED, 0}},
    {"expanded", {STATE_SYSTEM_EXPANDED, 0}},
};
// A verdict as MSAA's and UI Automation's answers.
const std::map<std::string, std::pair<HRESULT, HRESULT>> kVerdicts = {
    {"take", {S_OK, S_OK}},
    {"not-offered", {DISP_E_MEMBERNOTFOUND, uia::kInvalidOperation}},
    {"bad-argument", {E_INVALIDARG, E_INVALIDARG}},
    {"refused", {E_FAIL, uia::kElementNotEnabled}},
};

// Who an answer names: the node's name and role, as a client tells objects apart.
std::wstring Who(IAccessible* object, const VARIANT& child) {
    BSTR name = nullptr;
    object->get_accName(child, &name);
    VARIANT role;
    object->get_accRole(child, &role);
    return Take(name) + L" " + std::to_wstring(role.lVal);
}

// The contract run through MSAA and UI Automation: every request is asked through both; the one
// through MSAA is carried out, and the one through UI Automation must be posted too when taken.
TEST_F(Win32AccessibilityTest, EveryCaseOfTheContractHoldsThroughMsaaAndUiAutomation) {
    Ref<IAccessible> client(Client());
    ASSERT_NE(client.Object, nullptr);
    const Point origin = platform.Windows().ClientToScreen(window, {0, 0});
    // A node's negated id as an MSAA child.
    const auto id = [](const AccessibleNode& node) { return Child(-static_cast<LONG>(node.Id())); };
    const auto who = [&](const AccessibleNode* node) {
        if (node == nullptr) return std::wstring(L"none");
        // The root is the client object itself, so it is asked as CHILDID_SELF rather than by its
        // id.
        return Who(client.Object, node == &tree.Root ? Child(CHILDID_SELF) : id(*node));
    };
    const auto element = [&](const AccessibleNode& node) {
        return Ref<IRawElementProviderSimple>(platform.Accessibility().ProviderOf(node));
    };
    const auto uiaName = [&](IRawElementProviderSimple* found) {
        // A null provider reads as "none", and a name that is not a BSTR reads as an empty string.
        if (found == nullptr) return std::wstring(L"none");
        VARIANT name;
        found->GetPropertyValue(UIA_NamePropertyId, &name);
        std::wstring text = name.vt == VT_BSTR ? name.bstrVal : L"";
        VariantClear(&name);
        return text;
    };
    const auto fragmentRoot = [&] {
        Ref<IRawElementProviderSimple> root = element(tree.Root);
        // Returned to the caller; the temporary Ref releases only the simple provider's own
        // reference.
        IRawElementProviderFragmentRoot* fragment = nullptr;  // the caller's reference
        root->QueryInterface(__uuidof(IRawElementProviderFragmentRoot),
                             reinterpret_cast<void**>(&fragment));
        return fragment;
    };
    // The requests of the MSAA call are carried out; those of the UI Automation call counted.
    const auto carryOut = [&] {
        // Carries each posted request out against the window's model, so the state seen by the UI
        // Automation call and by later lines is the one the MSAA call produced.
        for (const AccessibleRequest& request : TakeRequests()) {
            AccessibleNode::CarryOut(window, request);
        }
    };
    for (const BridgeCase& c : ReadBridgeCases(kBridgeCases)) {
        SCOPED_TRACE("line " + std::to_string(c.Line) + ": " + c.Kind + " " + c.Node + " " +
                     c.Argument);
        AccessibleNode* node = tree.NodeNamed(c.Node);
        if (c.Kind == "disable" || c.Kind == "enable") {
            // disable and enable change the node's state directly; no client call is made.
            node->SetState(AccessibleState::Enabled, c.Kind == "enable");
            continue;
        }
        if (c.Kind == "announce") {
            // Compares the platform's current announcement with the expected text.
            EXPECT_EQ(platform.Accessibility().Announcement(), c.Expected);
            continue;
        }
        ASSERT_NE(node, nullptr) << c.Node;
        const VARIANT child = node == &tree.Root ? Child(CHILDID_SELF) : id(*node);
        if (c.Kind == "focus") {
            VARIANT focus;
            ASSERT_EQ(client->get_accFocus(&focus), S_OK);
            // A VT_DISPATCH answer is the focused object itself. Any other answer is taken as the
            // client object, so the expected node must be the root.
            if (focus.vt == VT_DISPATCH) {
                Ref<IAccessible> focused;
                focus.pdispVal->QueryInterface(__uuidof(IAccessible), focused.Out());
                focus.pdispVal->Release();
                EXPECT_EQ(Who(focused.Object, Child(CHILDID_SELF)),
                          who(tree.NodeNamed(c.Expected)));
            } else {
                EXPECT_EQ(tree.NodeNamed(c.Expected), &tree.Root);
            }
            Ref<IRawElementProviderFragmentRoot> root(fragmentRoot());
            Ref<IRawElementProviderFragment> found;
            // UI Automation's focus, compared by name, with "none" for no element.
            ASSERT_EQ(root->GetFocus(&found.Object), S_OK);
            Ref<IRawElementProviderSimple> simple;
            if (found.Object != nullptr) {
                found->QueryInterface(__uuidof(IRawElementProviderSimple), simple.Out());
            }
            EXPECT_EQ(uiaName(simple.Object), Widen(tree.NodeNamed(c.Expected)->Name()));
        } else if (c.Kind == "name") {
            BSTR name = nullptr;
            client->get_accName(child, &name);
            EXPECT_EQ(Take(name), Widen(c.Expected));
            Ref<IRawElementProviderSimple> e = element(*node);
            EXPECT_EQ(uiaName(e.Object), Widen(c.Expected));
        } else if (c.Kind == "role") {
            VARIANT role;
            client->get_accRole(child, &role);
            EXPECT_EQ(role.lVal, kRoles.at(c.Expected).first);
            Ref<IRawElementProviderSimple> e = element(*node);
            VARIANT type;
            e->GetPropertyValue(UIA_ControlTypePropertyId, &type);
            EXPECT_EQ(type.lVal, kRoles.at(c.Expected).second);
        } else if (c.Kind == "states") {
            VARIANT state;
            client->get_accState(child, &state);
            Ref<IRawElementProviderSimple> e = element(*node);
            std::istringstream words(c.Expected);
            for (std::string word; words >> word;) {
                // A leading '!' means the state must be absent.
                const bool present = word.front() != '!';
                if (!present) word.erase(0, 1);
                const auto [bits, property] = kStates.at(word);
                const bool shown = (state.lVal & bits) != 0;
                // MSAA shows enabled only by the lack of UNAVAILABLE, so that one bit is read
                // inverted.
                EXPECT_EQ(word == "enabled" ? !shown : shown, present) << "MSAA " << word;
                if (property == 0) continue;
                VARIANT value;
                e->GetPropertyValue(property, &value);
                // An empty property is skipped: the selection property exists only on selectable
                // nodes.
                if (value.vt == VT_EMPTY) continue;  // the pattern's property, of selectable nodes
                EXPECT_EQ(value.boolVal == VARIANT_TRUE, present) << "UI Automation " << word;
            }
        } else if (c.Kind == "hit") {
            // The point is "x y" in client coordinates and is offset by the client origin for both
            // APIs.
            std::istringstream point(c.Argument);
            int x = 0;
            int y = 0;
            point >> x >> y;
            const AccessibleNode* expected = tree.NodeNamed(c.Expected);
            VARIANT hit;
            client->accHitTest(origin.X + x, origin.Y + y, &hit);
            std::wstring found = L"none";
            // A VT_I4 answer is taken as the client object itself, a VT_DISPATCH as an object of
            // its own, and anything else as no object.
            if (hit.vt == VT_I4) found = who(&tree.Root);
            if (hit.vt == VT_DISPATCH) {
                Ref<IAccessible> object;
                hit.pdispVal->QueryInterface(__uuidof(IAccessible), object.Out());
                hit.pdispVal->Release();
                found = Who(object.Object, Child(CHILDID_SELF));
            }
            EXPECT_EQ(found, who(expected)) << "MSAA";
            Ref<IRawElementProviderFragmentRoot> root(fragmentRoot());
            Ref<IRawElementProviderFragment> at;
            ASSERT_EQ(root->ElementProviderFromPoint(origin.X + x, origin.Y + y, &at.Object), S_OK);
            Ref<IRawElementProviderSimple> simple;
            if (at.Object != nullptr) {
                at->QueryInterface(__uuidof(IRawElementProviderSimple), simple.Out());
            }
            EXPECT_EQ(uiaName(simple.Object),
                      expected == nullptr ? L"none" : Widen(expected->Name()))
                << "UI Automation";
        } else {
            // The expected verdict gives one answer for MSAA and one for UI Automation.
            const auto [msaa, uia] = kVerdicts.at(c.Expected);
            HRESULT byMsaa = S_OK;
            std::function<HRESULT()> byUia;  // none where UI Automation has no such call
            if (c.Kind == "set") {
                BSTR text = SysAllocString(Widen(c.Argument).c_str());
                byMsaa = client->put_accValue(child, text);
                SysFreeString(text);
                // The text goes to MSAA as it stands, while UI Automation gets a number: "nan"
                // becomes a quiet NaN, and text that is not a number becomes 0 through strtod.
                const double value = c.Argument == "nan" ? std::numeric_limits<double>::quiet_NaN()
                                                         : std::strtod(c.Argument.c_str(), nullptr);
                // The lambda keeps its own copy of the number and refers to the rest, and it runs
                // only after the MSAA call's requests are carried out. A node without the
                // RangeValue pattern answers as not offered.
                byUia = [&, value] {
                    Ref<IRangeValueProvider> range(
                        PatternOf<IRangeValueProvider>(*node, UIA_RangeValuePatternId));
                    return range.Object == nullptr ? uia::kInvalidOperation
                                                   : range->SetValue(value);
                };
            } else if (c.Kind == "select") {
                // The contract counts children from 0 and MSAA from 1, hence index + 1. atoi turns
                // text that is not a number into 0.
                const int index = std::atoi(c.Argument.c_str());
                Ref<IAccessible> container(platform.Accessibility().AccessibleOf(*node));
                byMsaa = container->accSelect(SELFLAG_TAKESELECTION, Child(index + 1));
                // An index with no child gives null, which UI Automation answers with
                // E_INVALIDARG.
                AccessibleNode* item = node->Child(index);
                byUia = [&, item] {
                    if (item == nullptr) return E_INVALIDARG;
                    Ref<ISelectionItemProvider> pattern(
                        PatternOf<ISelectionItemProvider>(*item, UIA_SelectionItemPatternId));
                    // Offered only where the child can be selected.
                    return pattern.Object == nullptr ? E_INVALIDARG : pattern->Select();
                };
            } else if (c.Kind == "action") {
                // Both name only the first action: the default one, the invoked one.
                ASSERT_EQ(c.Argument, "0");
                byMsaa = client->accDoDefaultAction(child);
                byUia = [&] {
                    Ref<IInvokeProvider> invoke(
                        PatternOf<IInvokeProvider>(*node, UIA_InvokePatternId));
                    return invoke.Object == nullptr ? uia::kInvalidOperation : invoke->Invoke();
                };
            } else if (c.Kind == "focus-to") {
                // SELFLAG_TAKEFOCUS moves the focus through MSAA; the UI Automation side asks the
                // node's fragment for focus.
                byMsaa = client->accSelect(SELFLAG_TAKEFOCUS, child);
                byUia = [&] {
                    Ref<IRawElementProviderSimple> e = element(*node);
                    Ref<IRawElementProviderFragment> fragment;
                    e->QueryInterface(__uuidof(IRawElementProviderFragment), fragment.Out());
                    return fragment->SetFocus();
                };
            } else {
                ADD_FAILURE() << "no such kind of case";
                continue;
            }
            // The MSAA answer is checked and its requests are carried out before the UI Automation
            // call. That call must post exactly one request when the verdict is "take" and none
            // otherwise; those requests are taken and dropped without being carried out.
            EXPECT_EQ(byMsaa, msaa) << "MSAA";
            carryOut();
            EXPECT_EQ(byUia(), uia) << "UI Automation";
            EXPECT_EQ(TakeRequests().size(), c.Expected == "take" ? 1u : 0u);
        }
    }
}

}  // namespace
}  // namespace spanly
