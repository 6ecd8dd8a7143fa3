/*
 * Connects the program's accessibility trees to the system's two client interfaces, MSAA and UI
 * Automation. Answer serves WM_GETOBJECT for a window that has an exposed root. On the first
 * request it has each window complete its tree, then returns a new Win32Accessible, or a new
 * Win32UiaElement handed over through UiaCore. Each of these objects holds only a window and node
 * id plus the shared link. RaiseAccessibilityEvent turns the program's events into WinEvents and
 * UI Automation events, but only once the trees have started. The link can outlive this object, so
 * the destructor clears it instead of freeing it. COM is started only when a request needs it.
 */
#include "platform/win32/accessibility/Win32Accessibility.h"

#include "platform/accessibility/AccessibleAnnouncement.h"
#include "platform/accessibility/AccessibleFocus.h"
#include "platform/win32/Win32Windows.h"
#include "platform/win32/accessibility/AccessibleLookup.h"
#include "platform/win32/accessibility/Bstr.h"
#include "platform/win32/accessibility/Win32Accessible.h"
#include "platform/win32/accessibility/Win32UiaElement.h"

namespace spanly {
namespace {

// VT_BOOL uses VARIANT_TRUE, which is -1, rather than 1 for true.
VARIANT Boolean(bool on) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

}  // namespace

Win32Accessibility::Win32Accessibility(HINSTANCE instance, Win32Windows& windows)
    : instance_(instance), windows_(windows), link_(std::make_shared<Win32AccessibilityLink>()) {
    link_->Windows = &windows_;
    link_->Uia = &uia_;
}

Win32Accessibility::~Win32Accessibility() {
    // The clients' objects stay theirs; from now on they answer that their nodes have gone.
    link_->Windows = nullptr;
    link_->Uia = nullptr;
    calls_.reset();
    // CoUninitialize is paired only with a CoInitializeEx that succeeded.
    if (comStarted_) CoUninitialize();
}

void Win32Accessibility::ExposeAccessibility(WindowId window, AccessibleNode* root) {
    if (root == nullptr) {
        // A null root withdraws the window, so Answer gives nothing for it from then on.
        roots_.erase(window);
    } else {
        // Only the id is kept, and the node is looked up again on each request; a node that has
        // gone is then found missing instead of being used.
        roots_[window] = root->Id();
    }
}

void Win32Accessibility::StartTrees() {
    // Runs once for the program's lifetime; later requests find the trees already started.
    if (inUse_) return;
    inUse_ = true;
    // The first client must find the whole tree in the answer it is waiting for, too late for
    // the queue: each window completes its tree here, inside the request. The changes tell no
    // one, as no client has an object of the program yet.
    completing_ = true;
    // The destructor clears completing_ on every way out of this function, an exception from
    // Deliver included.
    struct Done {
        bool& completing;
        ~Done() { completing = false; }
    } done{completing_};
    // Loops over a copy, so a root added or removed while messages are delivered cannot disturb
    // the loop.
    for (const auto& [window, root] : std::map<WindowId, AccessibleId>(roots_)) {
        windows_.Deliver(Message::For(window, MessageKind::AccessibilityStarted));
    }
}

bool Win32Accessibility::StartCom() {
    if (comStarted_) return true;
    // The program's thread becomes a single-threaded apartment: the system calls the objects
    // there, through its messages, and nowhere else.
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A failed call leaves comStarted_ false, so the next request tries again. S_FALSE counts as
    // success and is balanced by the destructor.
    comStarted_ = SUCCEEDED(result);
    return comStarted_;
}

bool Win32Accessibility::StartUia() {
    if (!StartCom() || !uia_.Load()) return false;
    // The thread object is made once, on the first start that succeeds, and is given link_->Calls.
    if (calls_ == nullptr) calls_ = std::make_unique<Win32ProgramThread>(instance_, link_->Calls);
    return true;
}

std::optional<LRESULT> Win32Accessibility::Answer(WindowId window, HWND hwnd, WPARAM wParam,
                                                  LPARAM lParam) {
    const auto root = roots_.find(window);
    if (root == roots_.end()) return std::nullopt;
    const Win32AccessibleRef ref(link_, window, root->second);
    // The object id is a 32-bit number, whatever the size of the parameter.
    const auto object = static_cast<LONG>(static_cast<DWORD>(lParam));
    // Any other object id gets no answer here.
    if (object != OBJID_CLIENT && object != uia::kRootObjectId) return std::nullopt;
    // The trees start before the node check, so the very first request completes the tree it then
    // looks up.
    StartTrees();
    // The root may have gone since it was exposed; in that case no object is made.
    if (ref.Node() == nullptr) return std::nullopt;
    if (object == OBJID_CLIENT) {
        if (!StartCom()) return std::nullopt;
        IAccessible* accessible = new Win32Accessible(ref);
        // The reference made by new is dropped once LresultFromObject has answered, and the
        // client's object keeps its own.
        const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
        accessible->Release();
        return answer;
    }
    if (!StartUia()) return std::nullopt;
    IRawElementProviderSimple* provider = Win32UiaElement::Make(ref);
    const LRESULT answer = uia_.ReturnRawElementProvider(hwnd, wParam, lParam, provider);
    provider->Release();
    return answer;
}

void Win32Accessibility::WindowDestroyed(WindowId window, HWND hwnd) {
    roots_.erase(window);
    // A null provider with zero parameters tells UI Automation that this window's provider is
    // gone.
    if (uia_.Loaded()) uia_.ReturnRawElementProvider(hwnd, 0, 0, nullptr);
}

IAccessible* Win32Accessibility::AccessibleOf(const AccessibleNode& node) const {
    // The new object starts with one reference, which belongs to the caller.
    return new Win32Accessible(Win32AccessibleRef(link_, node.Window(), node.Id()));
}

IRawElementProviderSimple* Win32Accessibility::ProviderOf(const AccessibleNode& node) {
    // Unlike ElementOf, this loads UI Automation first; the element is made even when loading
    // fails.
    StartUia();
    return ElementOf(node);
}

IRawElementProviderSimple* Win32Accessibility::ElementOf(const AccessibleNode& node) const {
    return Win32UiaElement::Make(Win32AccessibleRef(link_, node.Window(), node.Id()));
}

void Win32Accessibility::RaiseUia(const AccessibleNode& node, int event) const {
    // No element is made when no client is listening, or when the library is not loaded.
    if (!uia_.ClientsAreListening()) return;
    IRawElementProviderSimple* provider = ElementOf(node);
    uia_.RaiseAutomationEvent(provider, event);
    provider->Release();
}

void Win32Accessibility::RaiseUiaProperty(const AccessibleNode& node, PROPERTYID property,
                                          VARIANT after) const {
    // after is taken by value and cleared at the end on every path, so the BSTR a caller put in it
    // is freed whether or not the event is raised.
    if (uia_.ClientsAreListening()) {
        IRawElementProviderSimple* provider = ElementOf(node);
        VARIANT before;
        // before is left VT_EMPTY, since the old value is not kept.
        VariantInit(&before);
        uia_.RaisePropertyChanged(provider, property, before, after);
        provider->Release();
    }
    VariantClear(&after);
}

void Win32Accessibility::Announce(const AccessibleNode& count) {
    // The MSAA live region event goes out whether or not any UI Automation client is listening.
    NotifyWinEvent(
        EVENT_OBJECT_LIVEREGIONCHANGED, windows_.HwndOf(count.Window()), OBJID_CLIENT,
        Win32Accessible::EventChildId(Win32AccessibleRef(link_, count.Window(), count.Id())));
    // RaiseAccessibilityEvent checks roots_ for the window before it calls this, so at() finds the
    // entry.
    const AccessibleNode* root = AccessibleNode::Find(roots_.at(count.Window()));
    if (root == nullptr) return;
    // The text is stored before the listener check, so announcement_ holds the latest text even
    // when no one hears it.
    announcement_ = AnnouncementOf(*root);
    if (!uia_.ClientsAreListening()) return;
    if (!uia_.HasNotifications()) {
        // Without notification events, clients hear of the change through the count's own live
        // region event.
        RaiseUia(count, uia::kLiveRegionChangedEventId);
        return;
    }
    // Where the system has notifications, the window's live texts are read with their captions;
    // a newer announcement of the window replaces one not yet read, so the counts that change
    // together are heard once, each new.
    IRawElementProviderSimple* provider = ElementOf(count);
    BSTR spoken = ToBstr(announcement_);
    // The activity id is per window root, for example "announcement 7" for root id 7, so
    // MostRecent replaces only announcements of the same window.
    BSTR activity = ToBstr("announcement " + std::to_string(root->Id()));
    uia_.RaiseNotification(provider, NotificationKind_Other, NotificationProcessing_MostRecent,
                           spoken, activity);
    SysFreeString(activity);
    SysFreeString(spoken);
    provider->Release();
}

void Win32Accessibility::RaiseAccessibilityEvent(const AccessibilityEvent& event) {
    const HWND hwnd = windows_.HwndOf(event.Window);
    AccessibleNode* node = AccessibleNode::Find(event.Node);
    // While the trees are being completed no client holds an object, so events are dropped. So are
    // events for a gone window, an unexposed window, or a node that belongs to another window.
    if (completing_ || hwnd == nullptr || node == nullptr || node->Window() != event.Window ||
        roots_.count(event.Window) == 0) {
        return;
    }
    // MSAA events name the target by its EventChildId under the window's client object.
    const auto notify = [&](DWORD what, const AccessibleNode& target) {
        NotifyWinEvent(
            what, hwnd, OBJID_CLIENT,
            Win32Accessible::EventChildId(Win32AccessibleRef(link_, target.Window(), target.Id())));
    };
    const auto focus = [&](const AccessibleNode& target) {
        notify(EVENT_OBJECT_FOCUS, target);
        RaiseUia(target, uia::kAutomationFocusChangedEventId);
    };
    AccessibleNode* other = AccessibleNode::Find(event.Other);
    switch (event.Kind) {
        case AccessibilityEventKind::Focus:
            // Into a calendar: its current day has the focus as the clients see it.
            focus(*FocusShownFor(*node));
            break;
        case AccessibilityEventKind::ActiveDescendant:
            // Only when the container holds the focus and its shown focus is that descendant does
            // the change count as a focus move.
            if (other != nullptr && node->Has(AccessibleState::Focused) &&
                FocusShownFor(*node) == other) {
                focus(*other);
            }
            break;
        case AccessibilityEventKind::Selection: {
            const std::vector<AccessibleNode*> selected = node->SelectedChildren();
            // With nothing selected there is no item to name, so the container reports a change
            // within itself.
            if (selected.empty()) {
                notify(EVENT_OBJECT_SELECTIONWITHIN, *node);
            }
            for (AccessibleNode* child : selected) {
                notify(EVENT_OBJECT_SELECTION, *child);
                RaiseUia(*child, uia::kSelectionItemElementSelectedEventId);
            }
            break;
        }
        case AccessibilityEventKind::Value: {
            notify(EVENT_OBJECT_VALUECHANGE, *node);
            VARIANT text;
            VariantInit(&text);
            text.vt = VT_BSTR;
            text.bstrVal = ToBstr(node->ValueText());
            RaiseUiaProperty(*node, UIA_ValueValuePropertyId, text);
            // A node with a numeric value also raises its range value, for example 42 as VT_R8.
            if (node->Value()) {
                VARIANT number;
                VariantInit(&number);
                number.vt = VT_R8;
                number.dblVal = node->Value()->Current;
                RaiseUiaProperty(*node, UIA_RangeValueValuePropertyId, number);
            }
            break;
        }
        case AccessibilityEventKind::Name:
        case AccessibilityEventKind::Text: {
            // A text change matters only while that text is the readable name, that is, while the
            // node has no name of its own.
            if (event.Kind == AccessibilityEventKind::Text && !node->Name().empty()) break;
            notify(EVENT_OBJECT_NAMECHANGE, *node);
            VARIANT after;
            VariantInit(&after);
            after.vt = VT_BSTR;
            after.bstrVal = ToBstr(accessible::ReadableName(*node));
            RaiseUiaProperty(*node, UIA_NamePropertyId, after);
            // A live text also announces itself after its name change.
            if (accessible::IsLiveRegion(*node)) Announce(*node);
            break;
        }
        case AccessibilityEventKind::Description:
            notify(EVENT_OBJECT_DESCRIPTIONCHANGE, *node);
            break;
        case AccessibilityEventKind::State:
            notify(EVENT_OBJECT_STATECHANGE, *node);
            // The focusable property is raised only for a state change that affects whether the
            // node takes focus.
            if (ChangesTakesFocus(*node, event.State)) {
                RaiseUiaProperty(*node, UIA_IsKeyboardFocusablePropertyId,
                                 Boolean(TakesFocus(*node)));
            }
            switch (event.State) {
                case AccessibleState::Expanded: {
                    VARIANT after;
                    VariantInit(&after);
                    after.vt = VT_I4;
                    after.lVal =
                        event.On ? ExpandCollapseState_Expanded : ExpandCollapseState_Collapsed;
                    RaiseUiaProperty(*node, UIA_ExpandCollapseExpandCollapseStatePropertyId, after);
                    break;
                }
                case AccessibleState::Selected:
                    RaiseUiaProperty(*node, UIA_SelectionItemIsSelectedPropertyId,
                                     Boolean(event.On));
                    break;
                case AccessibleState::Enabled:
                    RaiseUiaProperty(*node, UIA_IsEnabledPropertyId, Boolean(event.On));
                    break;
                default:
                    break;
            }
            break;
        case AccessibilityEventKind::Bounds:
            notify(EVENT_OBJECT_LOCATIONCHANGE, *node);
            break;
        case AccessibilityEventKind::TextBounds:
            // MSAA's location change and UI Automation's bounding rectangle tell where the object
            // is, and it has not moved; neither gives a client the boxes of its text.
            break;
        case AccessibilityEventKind::Actions:
            // The default action is the first; UI Automation's patterns have no event for it.
            notify(EVENT_OBJECT_DEFACTIONCHANGE, *node);
            break;
        case AccessibilityEventKind::ChildAdded:
        case AccessibilityEventKind::ChildRemoved: {
            const bool added = event.Kind == AccessibilityEventKind::ChildAdded;
            // A child in a window of its own (an open list) is that window's.
            if (added && (other == nullptr || other->Window() != node->Window())) break;
            NotifyWinEvent(added ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, hwnd, OBJID_CLIENT,
                           -static_cast<LONG>(event.Other));
            notify(EVENT_OBJECT_REORDER, *node);
            if (uia_.ClientsAreListening()) {
                // The runtime id is the append marker followed by the child's node id, two ints
                // that the system completes with the window's.
                int runtimeId[] = {uia::kAppendRuntimeId, static_cast<int>(event.Other)};
                // An added child raises the event on itself; a removed child may no longer exist,
                // so the event is raised on the parent.
                IRawElementProviderSimple* provider = added ? ElementOf(*other) : ElementOf(*node);
                uia_.RaiseStructureChanged(
                    provider,
                    added ? StructureChangeType_ChildAdded : StructureChangeType_ChildRemoved,
                    runtimeId, 2);
                provider->Release();
            }
            break;
        }
        case AccessibilityEventKind::Caret:
        case AccessibilityEventKind::WindowShown:
        case AccessibilityEventKind::WindowActivated:
        case AccessibilityEventKind::WindowDeactivated:
        case AccessibilityEventKind::WindowDestroyed:
            // The system tells of its windows itself.
            break;
    }
}

}  // namespace spanly
