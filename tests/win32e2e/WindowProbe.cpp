// A small Windows program for the end-to-end test: it looks at the windows of another program
// from inside the Wine session, where the X display cannot see them as Windows sees them.
//   WindowProbe texts CAPTION         the texts of the window's children, one a line
//   WindowProbe state CAPTION         "minimised", "maximised" or "normal"; "maximise box" or
//                                     "no maximise box"; "at X Y", the outer corner
//   WindowProbe windows CAPTION       each visible top-level window of the program that has a
//                                     window titled CAPTION, shown or not: "TEXT: STATE,
//                                     button" or "..., no button", as the taskbar gives buttons
//   WindowProbe dpichange CAPTION PPI sends the window the change of its monitor's pixels per
//                                     inch to PPI, with the rectangle scaled to it suggested;
//                                     writes the outer size before and after: "W H -> W H"
//   WindowProbe close|minimise|restore CAPTION
//                                     the window's menu command, as the window menu or the
//                                     taskbar button gives it
//   WindowProbe start SHOW PROGRAM    starts the program with the show state SHOW and waits for
//                                     its end; the exit code is the program's
//   WindowProbe colors INDEX...       the system's colours of the indexes (COLOR_...), one
//                                     "INDEX R G B" a line
//   WindowProbe setcolors INDEX R G B...
//                                     sets the system's colours (SetSysColors), for the
//                                     programs started after
// Texts are written as UTF-8; an unknown caption ends with exit code 3.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ProbeWindows.h"

namespace {

using spanly::probe::FindCaption;
using spanly::probe::WriteLine;

std::wstring TextOf(HWND window) {
    wchar_t text[512];
    const int length = GetWindowTextW(window, text, 512);
    return {text, static_cast<std::size_t>(length > 0 ? length : 0)};
}

const wchar_t* StateOf(HWND window) {
    return IsIconic(window) ? L"minimised" : IsZoomed(window) ? L"maximised" : L"normal";
}

BOOL CALLBACK WriteChildText(HWND child, LPARAM) {
    if (const std::wstring text = TextOf(child); !text.empty()) WriteLine(text);
    return TRUE;
}

// The taskbar's rule: a visible window has a button when it asks for one, or when it is owned
// by no window and is no tool window.
bool HasTaskbarButton(HWND window) {
    const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    if ((exStyle & WS_EX_APPWINDOW) != 0) return true;
    return GetWindow(window, GW_OWNER) == nullptr && (exStyle & WS_EX_TOOLWINDOW) == 0;
}

BOOL CALLBACK WriteProgramWindow(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process) && IsWindowVisible(window)) {
        WriteLine(TextOf(window) + L": " + StateOf(window) +
                  (HasTaskbarButton(window) ? L", button" : L", no button"));
    }
    return TRUE;
}

std::wstring OuterSize(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    return std::to_wstring(outer.right - outer.left) + L" " +
           std::to_wstring(outer.bottom - outer.top);
}

int Start(const wchar_t* show, const wchar_t* program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(std::wcstol(show, nullptr, 10));
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}

}  // namespace

int WriteColors(int count, wchar_t** arguments) {
    for (int i = 2; i < count; ++i) {
        const int index = static_cast<int>(std::wcstol(arguments[i], nullptr, 10));
        const COLORREF c = GetSysColor(index);
        WriteLine(std::to_wstring(index) + L" " + std::to_wstring(GetRValue(c)) + L" " +
                  std::to_wstring(GetGValue(c)) + L" " + std::to_wstring(GetBValue(c)));
    }
    return 0;
}

int SetColors(int count, wchar_t** arguments) {
    if ((count - 2) % 4 != 0) return 2;
    std::vector<INT> indexes;
    std::vector<COLORREF> values;
    for (int i = 2; i + 3 < count; i += 4) {
        const auto number = [&](int at) {
            return static_cast<int>(std::wcstol(arguments[at], nullptr, 10));
        };
        indexes.push_back(number(i));
        values.push_back(RGB(number(i + 1), number(i + 2), number(i + 3)));
    }
    return SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data()) ? 0 : 1;
}

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) return 2;
    const std::wstring command = arguments[1];
    if (command == L"start" && count == 4) return Start(arguments[2], arguments[3]);
    if (command == L"colors") return WriteColors(count, arguments);
    if (command == L"setcolors") return SetColors(count, arguments);
    HWND window = FindCaption(arguments[2], command != L"windows");
    if (window == nullptr) return 3;
    if (command == L"texts") {
        EnumChildWindows(window, WriteChildText, 0);
    } else if (command == L"state") {
        WriteLine(StateOf(window));
        const bool box = (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
        WriteLine(box ? L"maximise box" : L"no maximise box");
        RECT outer{};
        GetWindowRect(window, &outer);
        WriteLine(L"at " + std::to_wstring(outer.left) + L" " + std::to_wstring(outer.top));
    } else if (command == L"windows") {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        EnumWindows(WriteProgramWindow, static_cast<LPARAM>(process));
    } else if (command == L"dpichange" && count == 4) {
        const int ppi = static_cast<int>(std::wcstol(arguments[3], nullptr, 10));
        const std::wstring before = OuterSize(window);
        RECT suggested{};
        GetWindowRect(window, &suggested);
        suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, ppi, 96);
        suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top, ppi, 96);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(ppi, ppi),
                     reinterpret_cast<LPARAM>(&suggested));
        WriteLine(before + L" -> " + OuterSize(window));
    } else if (command == L"close" || command == L"minimise" || command == L"restore") {
        const WPARAM item = command == L"close"      ? SC_CLOSE
                            : command == L"minimise" ? SC_MINIMIZE
                                                     : SC_RESTORE;
        PostMessageW(window, WM_SYSCOMMAND, item, 0);
    } else {
        return 2;
    }
    return 0;
}
