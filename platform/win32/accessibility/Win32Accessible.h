// A node of the accessibility model as an MSAA object: the IAccessible that older screen readers
// and the system's own clients read. The root answers for the window's client area; every node
// below it is an object of its own, reached as a child by its number (1 to the count) or, as
// events name it, by its id negated.
//
// Reading answers from the model at once. A request (the default action, a selection, a value)
// is checked, answered at once and posted to the program's queue: no program code runs inside
// the call, and the call never waits on the program.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32Accessible final : public ComObject<IAccessible> {
  public:
    explicit Win32Accessible(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    // The child id that names the node in an event raised for the window's client: the root
    // itself, or the node's id negated.
    static LONG EventChildId(const Win32AccessibleRef& ref);

    // Also as IDispatch, the type in which MSAA hands objects across processes.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

    // IDispatch: none; clients call IAccessible's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    // The node a child argument names, or null with the error for the client: the object has
    // gone, or the argument names nothing here.
    AccessibleNode* Resolve(const VARIANT& child, HRESULT& error) const;
    // The node as a VARIANT: CHILDID_SELF for this object's own node, else a new object.
    void Answer(const AccessibleNode* node, VARIANT& answer) const;

    Win32AccessibleRef ref_;
};

}  // namespace spanly
