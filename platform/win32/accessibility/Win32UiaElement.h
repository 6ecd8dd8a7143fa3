// A node of the accessibility model as a UI Automation provider: an element of the fragment
// that the window's root provider heads. Its properties come from the model; its control
// patterns are small objects of their own, made when a client asks for one that its role has.
// The root also answers as the fragment's root, completed by the system's provider of the
// window itself.
//
// As with MSAA, a request is answered at once and posted to the program's queue. Every method
// runs on the program's thread, whichever thread the system calls it on.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaElement final
    : public ComObject<IRawElementProviderSimple, IRawElementProviderFragment,
                       IRawElementProviderFragmentRoot> {
  public:
    explicit Win32UiaElement(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    // A new element for the node, with one reference for the caller.
    static IRawElementProviderSimple* Make(const Win32AccessibleRef& ref);
    // The elements of the nodes as a SAFEARRAY of IUnknown, as pattern methods return them.
    static SAFEARRAY* MakeArray(const Win32AccessibleRef& ref,
                                const std::vector<AccessibleNode*>& nodes);
    // The UI Automation control type of a node.
    static int ControlTypeOf(const AccessibleNode& node);

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(enum ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(enum NavigateDirection direction,
                                       IRawElementProviderFragment** found) override;
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(struct UiaRect* bounds) override;
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
    HRESULT STDMETHODCALLTYPE SetFocus() override;
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;

    // IRawElementProviderFragmentRoot
    HRESULT STDMETHODCALLTYPE
    ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** found) override;
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** found) override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly
