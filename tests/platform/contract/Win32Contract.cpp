// The Windows backend under the platform contract, under Wine. What the system does is done here
// the system's way: messages sent to the thread's top-level windows, a press of the box's button.
#include <windows.h>

#include <vector>

#include "platform/win32/Win32Platform.h"
#include "tests/platform/contract/ContractBackend.h"

namespace spanly {
namespace {

BOOL CALLBACK AddWindow(HWND hwnd, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), AddWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

class Win32Contract final : public ContractBackend {
  public:
    Platform& Get() override { return platform_; }
    void LetTimePass(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
    void CloseBox() override {
        for (const HWND hwnd : ThreadWindows()) {
            wchar_t name[16] = {};
            GetClassNameW(hwnd, name, 16);
            if (IsWindowVisible(hwnd) && lstrcmpW(name, L"#32770") == 0) {
                PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
            }
        }
    }
    void ChangeSettings() override {
        for (const HWND hwnd : ThreadWindows()) SendMessageW(hwnd, WM_SETTINGCHANGE, 0, 0);
    }
    void EndSession() override {
        const std::vector<HWND> windows = ThreadWindows();
        bool mayEnd = true;
        for (const HWND hwnd : windows) {
            mayEnd = mayEnd && SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0) != FALSE;
        }
        for (const HWND hwnd : windows) SendMessageW(hwnd, WM_ENDSESSION, mayEnd, 0);
    }

  private:
    Win32Platform platform_{GetModuleHandleW(nullptr)};
};

}  // namespace

std::unique_ptr<ContractBackend> MakeContractBackend() { return std::make_unique<Win32Contract>(); }

}  // namespace spanly
