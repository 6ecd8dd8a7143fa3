// The system's UI Automation functions, loaded from its library by name when the first client
// asks for a provider: a program that imported them would not start on a system that lacks
// one (Windows 7 has no UiaDisconnectProvider, some systems no notification events). A
// function the system lacks does nothing and says so.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/UiaDeclarations.h"

namespace spanly {

class UiaCore {
  public:
    UiaCore() = default;
    ~UiaCore();
    UiaCore(const UiaCore&) = delete;
    UiaCore& operator=(const UiaCore&) = delete;

    // Loads the library once; false when the system has none.
    bool Load();
    bool Loaded() const { return library_ != nullptr; }

    // The answer to WM_GETOBJECT for the UI Automation root; 0 without the library.
    LRESULT ReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                     IRawElementProviderSimple* provider) const;
    // The system's provider of the window itself, whose properties the root's complete.
    HRESULT HostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** provider) const;
    // Whether any client listens for events; false when the library is not loaded, so no
    // event is made for nobody.
    bool ClientsAreListening() const;
    HRESULT RaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id) const;
    HRESULT RaisePropertyChanged(IRawElementProviderSimple* provider, PROPERTYID id,
                                 const VARIANT& before, const VARIANT& after) const;
    HRESULT RaiseStructureChanged(IRawElementProviderSimple* provider, StructureChangeType change,
                                  int* runtimeId, int length) const;
    // False where the system has no notification events.
    bool HasNotifications() const { return raiseNotification_ != nullptr; }
    HRESULT RaiseNotification(IRawElementProviderSimple* provider, NotificationKind kind,
                              NotificationProcessing processing, BSTR text, BSTR activity) const;
    // Tells the system that a provider is gone, so that it releases its references.
    HRESULT DisconnectProvider(IRawElementProviderSimple* provider) const;

  private:
    HMODULE library_ = nullptr;
    LRESULT(WINAPI* returnRawElementProvider_)
    (HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
    HRESULT(WINAPI* hostProviderFromHwnd_)(HWND, IRawElementProviderSimple**) = nullptr;
    BOOL(WINAPI* clientsAreListening_)() = nullptr;
    HRESULT(WINAPI* raiseAutomationEvent_)(IRawElementProviderSimple*, EVENTID) = nullptr;
    HRESULT(WINAPI* raisePropertyChanged_)
    (IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT) = nullptr;
    HRESULT(WINAPI* raiseStructureChanged_)
    (IRawElementProviderSimple*, StructureChangeType, int*, int) = nullptr;
    HRESULT(WINAPI* raiseNotification_)
    (IRawElementProviderSimple*, NotificationKind, NotificationProcessing, BSTR, BSTR) = nullptr;
    HRESULT(WINAPI* disconnectProvider_)(IRawElementProviderSimple*) = nullptr;
};

}  // namespace spanly
