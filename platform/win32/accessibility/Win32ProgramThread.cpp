/*
 * Runs calls from other threads on the thread that built this object. The constructor records that
 * thread, then a message-only window, in the shared target. Run sends the call's address to that
 * window and waits. CallProcedure runs the call and hands back its HRESULT as the message result.
 * The destructor clears the window from the target before destroying it, so later Run calls return
 * `unavailable` instead of sending.
 */
#include "platform/win32/accessibility/Win32ProgramThread.h"

namespace spanly {
namespace {

constexpr wchar_t kCallClass[] = L"SpanlyAccessibleCalls";
constexpr UINT kCallMessage = WM_APP + 2;
// A client's thread gives up on a program that takes no messages for this long.
constexpr UINT kCallTimeoutMs = 10000;

}  // namespace

Win32ProgramThread::Win32ProgramThread(HINSTANCE instance, Win32CallTarget& target)
    : target_(target), class_(instance, kCallClass, CallProcedure) {
    // The thread is recorded before the window is made, so Run on this thread still calls directly
    // if registration or window creation failed.
    target_.ProgramThread = GetCurrentThreadId();
    if (!class_.Registered()) return;
    hwnd_ = CreateWindowExW(0, class_.Name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                            nullptr);
    target_.Window.store(hwnd_);
}

Win32ProgramThread::~Win32ProgramThread() {
    target_.Window.store(nullptr);
    if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

HRESULT Win32ProgramThread::Run(const Win32CallTarget& target, const std::function<HRESULT()>& call,
                                HRESULT unavailable) {
    if (GetCurrentThreadId() == target.ProgramThread) return call();
    const HWND window = target.Window.load();
    if (window == nullptr) return unavailable;
    DWORD_PTR answer = 0;
    // The call's address travels in lParam. SendMessageTimeoutW waits for the window's thread to
    // process it, up to the timeout, and stores the procedure's result in answer.
    if (SendMessageTimeoutW(window, kCallMessage, 0, reinterpret_cast<LPARAM>(&call), SMTO_NORMAL,
                            kCallTimeoutMs, &answer) == 0) {
        return unavailable;
    }
    return static_cast<HRESULT>(answer);
}

LRESULT CALLBACK Win32ProgramThread::CallProcedure(HWND hwnd, UINT msg, WPARAM wParam,
                                                   LPARAM lParam) {
    if (msg != kCallMessage) return DefWindowProcW(hwnd, msg, wParam, lParam);
    const auto& call = *reinterpret_cast<const std::function<HRESULT()>*>(lParam);
    try {
        // The HRESULT passes through ULONG so it is zero-extended into LRESULT, and Run narrows it
        // back to the same 32 bits.
        return static_cast<LRESULT>(static_cast<ULONG>(call()));
    } catch (...) {
        // Reading the model throws nothing; a failed allocation is the client's failure.
        return static_cast<LRESULT>(static_cast<ULONG>(E_OUTOFMEMORY));
    }
}

}  // namespace spanly
