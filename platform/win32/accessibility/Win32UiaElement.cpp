/*
 * Answers UI Automation for one node of the accessibility model. Most methods run on the program's
 * thread and first check that the ref's node still exists, returning the element-not-available
 * error if it does not. Offers decides from a node's role and state which control patterns it has,
 * and MakePattern builds a new pattern object for one of them. Properties, navigation, focus and
 * hit testing read the model and wrap each node found in a new element through Fragment or Make.
 * The root node leaves its parent, siblings, runtime id and bounds to the window's host provider,
 * so those methods give it empty answers.
 */
#include "platform/win32/accessibility/Win32UiaElement.h"

#include <cmath>

#include "platform/accessibility/AccessibleFocus.h"
#include "platform/accessibility/AccessibleHitTest.h"
#include "platform/win32/accessibility/AccessibleLookup.h"
#include "platform/win32/accessibility/Bstr.h"
#include "platform/win32/accessibility/UiaCore.h"
#include "platform/win32/accessibility/Win32UiaCellPattern.h"
#include "platform/win32/accessibility/Win32UiaExpandCollapsePattern.h"
#include "platform/win32/accessibility/Win32UiaInvokePattern.h"
#include "platform/win32/accessibility/Win32UiaRangeValuePattern.h"
#include "platform/win32/accessibility/Win32UiaSelectionItemPattern.h"
#include "platform/win32/accessibility/Win32UiaSelectionPattern.h"
#include "platform/win32/accessibility/Win32UiaTablePattern.h"
#include "platform/win32/accessibility/Win32UiaValuePattern.h"

namespace spanly {
namespace {

// Whether the node's role offers the pattern.
bool Offers(const AccessibleNode& node, PATTERNID pattern) {
    // A pattern outside these pairs gets no provider, which GetPatternProvider reports as success
    // with null.
    switch (node.Role()) {
        case AccessibleRole::Table:
            return pattern == UIA_GridPatternId || pattern == UIA_TablePatternId ||
                   pattern == UIA_SelectionPatternId;
        case AccessibleRole::TableCell:
            return pattern == UIA_GridItemPatternId || pattern == UIA_TableItemPatternId ||
                   (pattern == UIA_SelectionItemPatternId && node.Has(AccessibleState::Selectable));
        case AccessibleRole::ComboBox:
            return pattern == UIA_ExpandCollapsePatternId || pattern == UIA_SelectionPatternId ||
                   pattern == UIA_ValuePatternId;
        case AccessibleRole::List:
            return pattern == UIA_SelectionPatternId;
        case AccessibleRole::ListItem:
            return pattern == UIA_SelectionItemPatternId;
        case AccessibleRole::SpinButton:
            // Its text as the Value pattern, its number as the RangeValue pattern.
            return (pattern == UIA_ValuePatternId || pattern == UIA_RangeValuePatternId) &&
                   node.Value().has_value();
        case AccessibleRole::PushButton:
            // A button with no actions offers no Invoke, since the Invoke pattern presses action
            // 0.
            return pattern == UIA_InvokePatternId && !node.Actions().empty();
        default:
            return false;
    }
}

// Each call makes a new object. Grid and Table share Win32UiaTablePattern, and Cell's GridItem and
// TableItem share Win32UiaCellPattern; each is cast to the interface asked for, so the returned
// IUnknown pointer is that interface's. Keep this switch in step with Offers, because a pattern
// that Offers allows but this switch lacks comes back null.
IUnknown* MakePattern(const Win32AccessibleRef& ref, PATTERNID pattern) {
    switch (pattern) {
        case UIA_GridPatternId:
            return static_cast<IGridProvider*>(new Win32UiaTablePattern(ref));
        case UIA_TablePatternId:
            return static_cast<ITableProvider*>(new Win32UiaTablePattern(ref));
        case UIA_SelectionPatternId:
            return new Win32UiaSelectionPattern(ref);
        case UIA_GridItemPatternId:
            return static_cast<IGridItemProvider*>(new Win32UiaCellPattern(ref));
        case UIA_TableItemPatternId:
            return static_cast<ITableItemProvider*>(new Win32UiaCellPattern(ref));
        case UIA_SelectionItemPatternId:
            return new Win32UiaSelectionItemPattern(ref);
        case UIA_ExpandCollapsePatternId:
            return new Win32UiaExpandCollapsePattern(ref);
        case UIA_ValuePatternId:
            return new Win32UiaValuePattern(ref);
        case UIA_RangeValuePatternId:
            return new Win32UiaRangeValuePattern(ref);
        case UIA_InvokePatternId:
            return new Win32UiaInvokePattern(ref);
        default:
            return nullptr;
    }
}

void SetBool(VARIANT& value, bool on) {
    value.vt = VT_BOOL;
    value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetText(VARIANT& value, const std::string& text) {
    // Empty text leaves the VARIANT as VT_EMPTY, which UI Automation takes as no value from this
    // provider.
    if (text.empty()) return;
    value.vt = VT_BSTR;
    // The new BSTR belongs to the VARIANT, and the caller frees it with the VARIANT.
    value.bstrVal = ToBstr(text);
}

void SetNumber(VARIANT& value, int number) {
    value.vt = VT_I4;
    value.lVal = number;
}

// Null in gives null out, so a missing parent or sibling gives no element instead of a failure.
IRawElementProviderFragment* Fragment(const Win32AccessibleRef& ref, const AccessibleNode* node) {
    if (node == nullptr) return nullptr;
    return new Win32UiaElement(ref.To(*node));
}

}  // namespace

IRawElementProviderSimple* Win32UiaElement::Make(const Win32AccessibleRef& ref) {
    return new Win32UiaElement(ref);
}

SAFEARRAY* Win32UiaElement::MakeArray(const Win32AccessibleRef& ref,
                                      const std::vector<AccessibleNode*>& nodes) {
    // The array is zero-based and sized to the nodes. An empty list gives an empty array, not
    // null; null is returned only if creation fails.
    SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(nodes.size()));
    if (array == nullptr) return nullptr;
    for (LONG i = 0; i < static_cast<LONG>(nodes.size()); ++i) {
        // Each node is dereferenced, so every entry must be non-null.
        IRawElementProviderSimple* element = Make(ref.To(*nodes[static_cast<std::size_t>(i)]));
        SafeArrayPutElement(array, &i, element);  // the array takes its own reference
        element->Release();
    }
    return array;
}

int Win32UiaElement::ControlTypeOf(const AccessibleNode& node) {
    switch (node.Role()) {
        case AccessibleRole::Window:
        case AccessibleRole::Alert:
            return uia::kWindowControlTypeId;
        case AccessibleRole::Grouping:
            return uia::kGroupControlTypeId;
        case AccessibleRole::Label:
            return uia::kTextControlTypeId;
        case AccessibleRole::Table:
            return uia::kCalendarControlTypeId;
        case AccessibleRole::ColumnHeader:
            return uia::kHeaderItemControlTypeId;
        case AccessibleRole::TableCell:
            return uia::kDataItemControlTypeId;
        case AccessibleRole::ComboBox:
            return uia::kComboBoxControlTypeId;
        case AccessibleRole::List:
            return uia::kListControlTypeId;
        case AccessibleRole::ListItem:
            return uia::kListItemControlTypeId;
        case AccessibleRole::SpinButton:
            return uia::kSpinnerControlTypeId;
        case AccessibleRole::PushButton:
            return uia::kButtonControlTypeId;
    }
    // Any role not listed above, Window through PushButton, gets the custom control type.
    return uia::kCustomControlTypeId;
}

HRESULT Win32UiaElement::get_ProviderOptions(enum ProviderOptions* options) {
    if (options == nullptr) return E_POINTER;
    // Not COM's apartment rules: Wine's UI Automation then waits on the program's thread while
    // that thread waits on it. Each call is brought to the program's thread instead.
    *options = ProviderOptions_ServerSideProvider;
    return S_OK;
}

HRESULT Win32UiaElement::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (provider == nullptr) return E_POINTER;
        *provider = nullptr;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        // A pattern the role lacks leaves *provider null with S_OK, which is how an unsupported
        // pattern is reported.
        if (Offers(*node, pattern)) *provider = MakePattern(ref_, pattern);
        return S_OK;
    });
}

HRESULT Win32UiaElement::GetPropertyValue(PROPERTYID property, VARIANT* value) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (value == nullptr) return E_POINTER;
        // The VARIANT is cleared first, so every early return and every property not handled below
        // leave VT_EMPTY.
        VariantInit(value);
        AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        const bool root = ref_.IsRoot();
        switch (property) {
            case UIA_ControlTypePropertyId:
                SetNumber(*value, ControlTypeOf(*node));
                break;
            case UIA_NamePropertyId:
                SetText(*value, accessible::ReadableName(*node));
                break;
            case UIA_HelpTextPropertyId:
                SetText(*value, node->Description());
                break;
            case UIA_AutomationIdPropertyId:
                // Stable for the run: the node's id.
                if (!root) SetText(*value, std::to_string(node->Id()));
                break;
            case UIA_IsKeyboardFocusablePropertyId:
                SetBool(*value, TakesFocus(*node));
                break;
            case UIA_HasKeyboardFocusPropertyId:
                SetBool(*value, ShowsFocus(*node));
                break;
            case UIA_IsEnabledPropertyId:
                SetBool(*value, node->Has(AccessibleState::Enabled));
                break;
            case UIA_IsOffscreenPropertyId:
                SetBool(*value, !node->Has(AccessibleState::Showing));
                break;
            case UIA_IsControlElementPropertyId:
            // Every element counts as both a control and a content element.
            case UIA_IsContentElementPropertyId:
                SetBool(*value, true);
                break;
            case UIA_IsDialogPropertyId:
                SetBool(*value, node->Role() == AccessibleRole::Alert);
                break;
            case UIA_LiveSettingPropertyId:
                // Off leaves VT_EMPTY. Assertive maps to assertive, and any other setting maps to
                // polite.
                if (node->Live() != AccessibleLive::Off) {
                    SetNumber(*value, node->Live() == AccessibleLive::Assertive
                                          ? uia::kLiveSettingAssertive
                                          : uia::kLiveSettingPolite);
                }
                break;
            case UIA_LabeledByPropertyId:
                // Only the first target that still exists is used. Once value holds it, the
                // VT_EMPTY check skips every later target in every LabelledBy relation.
                for (const AccessibleRelation& relation : node->Relations()) {
                    if (relation.Kind != AccessibleRelationKind::LabelledBy) continue;
                    for (const AccessibleId id : relation.Targets) {
                        const AccessibleNode* label = AccessibleNode::Find(id);
                        if (label == nullptr || value->vt != VT_EMPTY) continue;
                        value->vt = VT_UNKNOWN;
                        value->punkVal = Make(ref_.To(*label));
                    }
                }
                break;
            case UIA_PositionInSetPropertyId:
                if (node->Role() == AccessibleRole::ListItem) {
                    // The position is one-based, so the item at index 0 reports 1.
                    SetNumber(*value, node->IndexInParent() + 1);
                }
                break;
            case UIA_SizeOfSetPropertyId:
                if (node->Role() == AccessibleRole::ListItem && node->Parent() != nullptr) {
                    // The parent's child count, so an item under a parent with three children
                    // reports 3.
                    SetNumber(*value, node->Parent()->ChildCount());
                }
                break;
            default:
                break;
        }
        return S_OK;
    });
}

HRESULT Win32UiaElement::get_HostRawElementProvider(IRawElementProviderSimple** host) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (host == nullptr) return E_POINTER;
        *host = nullptr;
        if (ref_.Node() == nullptr) return uia::kElementNotAvailable;
        // Only the root has a host provider. Other elements, and a root without a UI Automation
        // core, answer S_OK with null.
        if (!ref_.IsRoot() || ref_.Uia() == nullptr) return S_OK;
        return ref_.Uia()->HostProviderFromHwnd(ref_.Hwnd(), host);
    });
}

HRESULT Win32UiaElement::Navigate(enum NavigateDirection direction,
                                  IRawElementProviderFragment** found) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (found == nullptr) return E_POINTER;
        *found = nullptr;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        switch (direction) {
            case NavigateDirection_Parent:
                // The root's parent is the window's, which the system knows.
                if (!ref_.IsRoot()) *found = Fragment(ref_, node->Parent());
                break;
            case NavigateDirection_NextSibling:
                // Sibling takes one step forward or back from the node, and a null result gives no
                // element.
                if (!ref_.IsRoot()) *found = Fragment(ref_, accessible::Sibling(*node, 1));
                break;
            case NavigateDirection_PreviousSibling:
                if (!ref_.IsRoot()) *found = Fragment(ref_, accessible::Sibling(*node, -1));
                break;
            case NavigateDirection_FirstChild:
            case NavigateDirection_LastChild: {
                // Children come from VisibleChildren, so first and last skip whatever that leaves
                // out, and a node without any gives no child.
                const std::vector<AccessibleNode*> children = accessible::VisibleChildren(*node);
                if (!children.empty()) {
                    *found =
                        Fragment(ref_, direction == NavigateDirection_FirstChild ? children.front()
                                                                                 : children.back());
                }
                break;
            }
            default:
                // Any other direction is invalid.
                return E_INVALIDARG;
        }
        return S_OK;
    });
}

HRESULT Win32UiaElement::GetRuntimeId(SAFEARRAY** id) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (id == nullptr) return E_POINTER;
        *id = nullptr;
        if (ref_.Node() == nullptr) return uia::kElementNotAvailable;
        // The root's id is its window's, which the host provider gives.
        if (ref_.IsRoot()) return S_OK;
        // The append marker followed by the node's id tells UI Automation to put the fragment
        // root's runtime id in front. For example, node 7 gives {append, 7}.
        const int parts[] = {uia::kAppendRuntimeId, static_cast<int>(ref_.Id())};
        *id = SafeArrayCreateVector(VT_I4, 0, 2);
        if (*id == nullptr) return E_OUTOFMEMORY;
        // SafeArrayPutElement copies each int into the array, so the local parts array can go out
        // of scope.
        for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(*id, &i, const_cast<int*>(&parts[i]));
        return S_OK;
    });
}

HRESULT Win32UiaElement::get_BoundingRectangle(struct UiaRect* bounds) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (bounds == nullptr) return E_POINTER;
        *bounds = {};
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        // The host provider gives the root's: the window's.
        if (ref_.IsRoot()) return S_OK;
        // The node's screen rectangle from the ref, given as UiaRect's left, top, width and
        // height. The width and height come from the Rect's own Width and Height.
        const Rect screen = ref_.ScreenBounds(*node);
        *bounds = {static_cast<double>(screen.Left), static_cast<double>(screen.Top),
                   static_cast<double>(screen.Width()), static_cast<double>(screen.Height())};
        return S_OK;
    });
}

HRESULT Win32UiaElement::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (roots == nullptr) return E_POINTER;
        *roots = nullptr;
        // There are no embedded roots. The answer is always null, with success only while the node
        // exists.
        return ref_.Node() == nullptr ? uia::kElementNotAvailable : S_OK;
    });
}

HRESULT Win32UiaElement::SetFocus() {
    return ref_.OnProgramThread([&]() -> HRESULT {
        // Focus is not moved here. A GrabFocus request is posted, and the result of posting it is
        // returned.
        AccessibleRequest request;
        request.Kind = AccessibleRequestKind::GrabFocus;
        return ref_.PostForUia(std::move(request));
    });
}

HRESULT Win32UiaElement::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (root == nullptr) return E_POINTER;
        *root = nullptr;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        // Climbs while the parent shares the node's window, so the root is the topmost node of
        // this window. A node without a parent is its own root.
        while (node->Parent() != nullptr && node->Parent()->Window() == node->Window()) {
            node = node->Parent();
        }
        *root = new Win32UiaElement(ref_.To(*node));
        return S_OK;
    });
}

HRESULT Win32UiaElement::ElementProviderFromPoint(double x, double y,
                                                  IRawElementProviderFragment** found) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (found == nullptr) return E_POINTER;
        *found = nullptr;
        AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        // Coordinates must be finite and within a billion of zero, so the int conversion below
        // stays in range.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) {
            return E_INVALIDARG;
        }
        // Coordinates are truncated toward zero, so 100.7 becomes 100, and then converted by
        // ToClient.
        const Point client = ref_.ToClient({static_cast<int>(x), static_cast<int>(y)});
        *found = Fragment(ref_, NodeAt(*node, client));
        return S_OK;
    });
}

HRESULT Win32UiaElement::GetFocus(IRawElementProviderFragment** found) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (found == nullptr) return E_POINTER;
        *found = nullptr;
        AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        // FocusUnder searches under this element. A null result and the element itself both leave
        // *found null.
        const AccessibleNode* focused = FocusUnder(*node);
        // The root itself is the host's to report.
        if (focused != nullptr && focused != node) *found = Fragment(ref_, focused);
        return S_OK;
    });
}

}  // namespace spanly
