// What a UI Automation provider needs beside the system headers, which declare only the element
// interfaces: the control pattern interfaces of the patterns the program offers, and the ids of
// control types, events and values, as the system's interface definition gives them. The
// system's functions are not declared here: UiaCore loads them, since older systems lack some.
// The system headers' declarations of those functions do not compile as C++, so the few
// constants that come with them are here too.
#pragma once

#include <windows.h>
// Before the automation headers: they use its types without including it.
#include <oleacc.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

namespace spanly::uia {

// The object id of WM_GETOBJECT that asks for the UI Automation root, and the first part of a
// runtime id that the system completes with the window's.
constexpr LONG kRootObjectId = -25;
// Win32Accessibility sends {kAppendRuntimeId, node id}, two ints, as the runtime id of a child
// whose structure changed.
constexpr int kAppendRuntimeId = 3;

// The errors a provider answers with.
constexpr HRESULT kElementNotEnabled = static_cast<HRESULT>(0x80040200);
// All three have the high bit set, so FAILED reads them as errors; they go back to clients
// unchanged.
constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);

// Control types.
constexpr int kButtonControlTypeId = 50000;
// Control type ids reach clients as they are, so each must equal the system's value. The gaps in
// the sequence are types not declared here.
constexpr int kCalendarControlTypeId = 50001;
constexpr int kComboBoxControlTypeId = 50003;
constexpr int kListItemControlTypeId = 50007;
constexpr int kListControlTypeId = 50008;
constexpr int kSpinnerControlTypeId = 50016;
constexpr int kTextControlTypeId = 50020;
constexpr int kCustomControlTypeId = 50025;
constexpr int kGroupControlTypeId = 50026;
constexpr int kDataItemControlTypeId = 50029;
constexpr int kWindowControlTypeId = 50032;
constexpr int kPaneControlTypeId = 50033;
constexpr int kHeaderItemControlTypeId = 50035;

// Events.
constexpr int kStructureChangedEventId = 20002;
// Event ids are passed unchanged to UiaCore's raise functions, so each must keep the system's
// number.
constexpr int kAutomationFocusChangedEventId = 20005;
constexpr int kInvokeInvokedEventId = 20009;
constexpr int kSelectionItemElementSelectedEventId = 20012;
constexpr int kLiveRegionChangedEventId = 20024;

// The values of the live setting property.
constexpr int kLiveSettingPolite = 1;
// Only the two settings that announce are declared; the setting that turns announcements off is
// not.
constexpr int kLiveSettingAssertive = 2;

}  // namespace spanly::uia

extern "C" {

// The enums are C enums with explicit values because they cross into the system's functions and
// pattern interfaces as plain integers. Changing a value changes what the system reads.
enum ExpandCollapseState {
    ExpandCollapseState_Collapsed = 0,
    ExpandCollapseState_Expanded = 1,
    ExpandCollapseState_PartiallyExpanded = 2,
    // LeafNode is a node with nothing to expand, as opposed to a node that is collapsed.
    ExpandCollapseState_LeafNode = 3,
};

// RowOrColumnMajor is the answer of ITableProvider::get_RowOrColumnMajor.
enum RowOrColumnMajor {
    RowOrColumnMajor_RowMajor = 0,
    RowOrColumnMajor_ColumnMajor = 1,
    RowOrColumnMajor_Indeterminate = 2,
};

// StructureChangeType goes to UiaCore::RaiseStructureChanged; Win32Accessibility sends only
// ChildAdded and ChildRemoved.
enum StructureChangeType {
    StructureChangeType_ChildAdded = 0,
    StructureChangeType_ChildRemoved = 1,
    StructureChangeType_ChildrenInvalidated = 2,
    StructureChangeType_ChildrenBulkAdded = 3,
    StructureChangeType_ChildrenBulkRemoved = 4,
    StructureChangeType_ChildrenReordered = 5,
};

// NotificationKind and NotificationProcessing go to UiaCore::RaiseNotification; Announce sends
// Other with MostRecent.
enum NotificationKind {
    NotificationKind_ItemAdded = 0,
    NotificationKind_ItemRemoved = 1,
    NotificationKind_ActionCompleted = 2,
    NotificationKind_ActionAborted = 3,
    NotificationKind_Other = 4,
};

enum NotificationProcessing {
    NotificationProcessing_ImportantAll = 0,
    NotificationProcessing_ImportantMostRecent = 1,
    NotificationProcessing_All = 2,
    // MostRecent lets a newer notification with the same activity id replace one not yet read, and
    // Announce relies on that.
    NotificationProcessing_MostRecent = 3,
    NotificationProcessing_CurrentThenMostRecent = 4,
};

}  // extern "C"

// Each interface repeats the system's definition. The system calls the methods by their vtable
// slot after IUnknown's three, so their order must stay as declared. The GUID in MIDL_INTERFACE is
// the iid that clients pass to QueryInterface.
MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
IInvokeProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
// Registers the same GUID for __uuidof on compilers that take it from __CRT_UUID_DECL. Its fields
// must repeat the MIDL_INTERFACE string exactly, or ComObject's QueryInterface compares against a
// different iid.
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75,
                0x99, 0xa2)

MIDL_INTERFACE("fb8b03af-3bdf-48d4-bd36-1a65793be168")
ISelectionProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL * pRetVal) = 0;
};
// GetSelection hands back a SAFEARRAY that the caller owns. The two BOOL getters describe the
// container, not any single item.
__CRT_UUID_DECL(ISelectionProvider, 0xfb8b03af, 0x3bdf, 0x48d4, 0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b,
                0xe1, 0x68)

MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR val) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL * pRetVal) = 0;
};
// get_Value hands back a BSTR that the caller frees; SetValue receives the client's text as it is.
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb,
                0xf6, 0x4a)

MIDL_INTERFACE("36dc7aef-33e6-4691-afe1-2be7274b3d33")
IRangeValueProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE SetValue(double val) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* pRetVal) = 0;
};
// Values are doubles, which matches the VT_R8 value that Win32Accessibility raises for the range
// value property.
__CRT_UUID_DECL(IRangeValueProvider, 0x36dc7aef, 0x33e6, 0x4691, 0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b,
                0x3d, 0x33)

MIDL_INTERFACE("d847d3a5-cab0-4a98-8c32-ecb45c59ad24")
IExpandCollapseProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE Expand() = 0;
    virtual HRESULT STDMETHODCALLTYPE Collapse() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(enum ExpandCollapseState *
                                                              pRetVal) = 0;
};
// get_ExpandCollapseState answers with the enum above. The property change that Win32Accessibility
// raises carries the same values as VT_I4.
__CRT_UUID_DECL(IExpandCollapseProvider, 0xd847d3a5, 0xcab0, 0x4a98, 0x8c, 0x32, 0xec, 0xb4, 0x5c,
                0x59, 0xad, 0x24)

MIDL_INTERFACE("b17d6187-0907-464b-a168-0ef17a1572b1")
IGridProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                              IRawElementProviderSimple** pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowCount(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColumnCount(int* pRetVal) = 0;
};
// GetItem returns an element provider holding a reference that the caller releases.
__CRT_UUID_DECL(IGridProvider, 0xb17d6187, 0x0907, 0x464b, 0xa1, 0x68, 0x0e, 0xf1, 0x7a, 0x15, 0x72,
                0xb1)

MIDL_INTERFACE("d02541f1-fb81-4d64-ae32-f520f8a6dbd1")
IGridItemProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE get_Row(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Column(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowSpan(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple * *pRetVal) = 0;
};
// The row, column and spans place the item within the grid that get_ContainingGrid returns.
__CRT_UUID_DECL(IGridItemProvider, 0xd02541f1, 0xfb81, 0x4d64, 0xae, 0x32, 0xf5, 0x20, 0xf8, 0xa6,
                0xdb, 0xd1)

MIDL_INTERFACE("9c860395-97b3-490a-b52a-858cc22af166")
ITableProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(enum RowOrColumnMajor * pRetVal) = 0;
};
// ITableProvider adds headers and a major order to a grid; the header arrays are SAFEARRAYs of
// elements.
__CRT_UUID_DECL(ITableProvider, 0x9c860395, 0x97b3, 0x490a, 0xb5, 0x2a, 0x85, 0x8c, 0xc2, 0x2a,
                0xf1, 0x66)

MIDL_INTERFACE("b9734fa6-771f-4d78-9c90-2517999349cd")
ITableItemProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY * *pRetVal) = 0;
};
// ITableItemProvider gives the header elements of a single item's row and column.
__CRT_UUID_DECL(ITableItemProvider, 0xb9734fa6, 0x771f, 0x4d78, 0x9c, 0x90, 0x25, 0x17, 0x99, 0x93,
                0x49, 0xcd)

MIDL_INTERFACE("2acad808-b2d4-452d-a407-91ff1ad167b2")
ISelectionItemProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple *
                                                             *pRetVal) = 0;
};
// Select replaces the container's selection, while AddToSelection and RemoveFromSelection change
// it by one item. Win32Accessibility raises ElementSelected and IsSelected changes on such items.
__CRT_UUID_DECL(ISelectionItemProvider, 0x2acad808, 0xb2d4, 0x452d, 0xa4, 0x07, 0x91, 0xff, 0x1a,
                0xd1, 0x67, 0xb2)
