#include "platform/win32/Win32SystemFacts.h"

#include <windows.h>

#include "platform/winapi/WideText.h"

namespace spanly {

Win32SystemFacts::Win32SystemFacts() { ReloadLocaleSettings(); }

std::string Win32SystemFacts::ProgramFileName() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

ShowState Win32SystemFacts::ShowStateOfCommand(int command) {
    switch (command) {
        case SW_SHOWMAXIMIZED:
            return ShowState::Maximized;
        case SW_SHOWMINNOACTIVE:
            return ShowState::Minimized;
        default:
            return ShowState::Normal;
    }
}

ShowState Win32SystemFacts::StartupShowState() const {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    if ((info.dwFlags & STARTF_USESHOWWINDOW) == 0) return ShowState::Normal;
    return ShowStateOfCommand(info.wShowWindow);
}

int Win32SystemFacts::PixelsPerInch() const {
    const HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ppi;
}

Size Win32SystemFacts::ScreenSize() const {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

YearMonthDay Win32SystemFacts::LocalDate() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

void Win32SystemFacts::ReloadLocaleSettings() {
    // The system numbers the days from Monday.
    for (int day = 0; day < 7; ++day) {
        const LCTYPE item = LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>((day + 6) % 7);
        wchar_t name[80];
        const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, name, 80);
        weekdayNames_[static_cast<std::size_t>(day)] =
            length > 1 ? Narrow({name, static_cast<std::size_t>(length - 1)}) : std::string();
    }
}

}  // namespace spanly
