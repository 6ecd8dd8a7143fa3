// A small Windows program for the end-to-end test: it looks at the windows of another program
// from inside the Wine session, where the X display cannot see them as Windows sees them.
//   WindowProbe texts CAPTION         the texts of the window's children, one a line
//   WindowProbe state CAPTION         "minimised", "maximised" or "normal"; "maximise box" or
//                                     "no maximise box"; "at X Y", the outer corner
//   WindowProbe close CAPTION         asks the window to close, as its window menu's Close does
//   WindowProbe start SHOW PROGRAM    starts the program with the show state SHOW and waits for
//                                     its end; the exit code is the program's
// Texts are written as UTF-8; an unknown caption ends with exit code 3.
#include <windows.h>

#include <cwchar>
#include <string>

#include "ProbeWindows.h"

namespace {

using spanly::probe::FindCaption;
using spanly::probe::WriteLine;

BOOL CALLBACK WriteChildText(HWND child, LPARAM) {
    wchar_t text[512];
    if (GetWindowTextW(child, text, 512) > 0) WriteLine(text);
    return TRUE;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) return 2;
    const std::wstring command = arguments[1];
    if (command == L"start" && count == 4) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(std::wcstol(arguments[2], nullptr, 10));
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(arguments[3], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            return 2;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 2;
        GetExitCodeProcess(process.hProcess, &code);
        return static_cast<int>(code);
    }
    HWND window = FindCaption(arguments[2]);
    if (window == nullptr) return 3;
    if (command == L"texts") {
        EnumChildWindows(window, WriteChildText, 0);
    } else if (command == L"state") {
        WriteLine(IsIconic(window) ? L"minimised" : IsZoomed(window) ? L"maximised" : L"normal");
        const bool box = (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
        WriteLine(box ? L"maximise box" : L"no maximise box");
        RECT outer{};
        GetWindowRect(window, &outer);
        WriteLine(L"at " + std::to_wstring(outer.left) + L" " + std::to_wstring(outer.top));
    } else if (command == L"close") {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        return 2;
    }
    return 0;
}
