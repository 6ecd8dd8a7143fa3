/*
 * Loads the system's UI Automation library at run time and keeps a pointer to each function it
 * uses. Every wrapper calls through its pointer, or gives a fixed answer when the pointer is null:
 * 0, false or E_NOTIMPL. Before Load succeeds every pointer is null, so the wrappers answer as
 * though the system lacked each function. The pointers are usable only while the library stays
 * loaded, which lasts until the object is destroyed. For that reason the class can be neither
 * copied nor assigned.
 */
#include "platform/win32/accessibility/UiaCore.h"

#include <string>

namespace spanly {
namespace {

// A function of the library by name, null when the library has none.
template <typename Function>
void Find(HMODULE library, const char* name, Function& function) {
    // The result of GetProcAddress passes through a plain function pointer type before it is cast
    // to the typed pointer. A name the library lacks gives null.
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace

UiaCore::~UiaCore() {
    if (library_ != nullptr) FreeLibrary(library_);
}

bool UiaCore::Load() {
    // A second call keeps the library and pointers of the first.
    if (library_ != nullptr) return true;
    // From the system's folder only: never a file of that name beside the program.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A result of 0 means failure. A result of MAX_PATH or more is the size the folder needs, so
    // the buffer holds no complete path.
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring path = std::wstring(folder, length) + L"\\uiautomationcore.dll";
    library_ = LoadLibraryW(path.c_str());
    // Without the library every pointer stays null, and each wrapper answers as for a missing
    // function.
    if (library_ == nullptr) return false;
    // A name the library lacks leaves only that pointer null, and Load still succeeds; the library
    // itself is the only requirement.
    Find(library_, "UiaReturnRawElementProvider", returnRawElementProvider_);
    Find(library_, "UiaHostProviderFromHwnd", hostProviderFromHwnd_);
    Find(library_, "UiaClientsAreListening", clientsAreListening_);
    Find(library_, "UiaRaiseAutomationEvent", raiseAutomationEvent_);
    Find(library_, "UiaRaiseAutomationPropertyChangedEvent", raisePropertyChanged_);
    Find(library_, "UiaRaiseStructureChangedEvent", raiseStructureChanged_);
    Find(library_, "UiaRaiseNotificationEvent", raiseNotification_);
    Find(library_, "UiaDisconnectProvider", disconnectProvider_);
    return true;
}

LRESULT UiaCore::ReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                          IRawElementProviderSimple* provider) const {
    if (returnRawElementProvider_ == nullptr) return 0;
    return returnRawElementProvider_(hwnd, wParam, lParam, provider);
}

HRESULT UiaCore::HostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** provider) const {
    // The out pointer is cleared before any other exit, so a caller never reads an old pointer
    // after a failure.
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    if (hostProviderFromHwnd_ == nullptr) return E_NOTIMPL;
    return hostProviderFromHwnd_(hwnd, provider);
}

bool UiaCore::ClientsAreListening() const {
    // Only FALSE counts as no listeners; any other BOOL counts as listening.
    return clientsAreListening_ != nullptr && clientsAreListening_() != FALSE;
}

HRESULT UiaCore::RaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id) const {
    if (raiseAutomationEvent_ == nullptr) return E_NOTIMPL;
    return raiseAutomationEvent_(provider, id);
}

HRESULT UiaCore::RaisePropertyChanged(IRawElementProviderSimple* provider, PROPERTYID id,
                                      const VARIANT& before, const VARIANT& after) const {
    if (raisePropertyChanged_ == nullptr) return E_NOTIMPL;
    return raisePropertyChanged_(provider, id, before, after);
}

HRESULT UiaCore::RaiseStructureChanged(IRawElementProviderSimple* provider,
                                       StructureChangeType change, int* runtimeId,
                                       int length) const {
    if (raiseStructureChanged_ == nullptr) return E_NOTIMPL;
    return raiseStructureChanged_(provider, change, runtimeId, length);
}

HRESULT UiaCore::RaiseNotification(IRawElementProviderSimple* provider, NotificationKind kind,
                                   NotificationProcessing processing, BSTR text,
                                   BSTR activity) const {
    if (raiseNotification_ == nullptr) return E_NOTIMPL;
    return raiseNotification_(provider, kind, processing, text, activity);
}

HRESULT UiaCore::DisconnectProvider(IRawElementProviderSimple* provider) const {
    if (disconnectProvider_ == nullptr) return E_NOTIMPL;
    return disconnectProvider_(provider);
}

}  // namespace spanly
