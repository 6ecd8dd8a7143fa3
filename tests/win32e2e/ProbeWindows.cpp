/*
 * Writes wide text to standard output as a UTF-8 line, and finds a top-level window by exact
 * caption, enumerating all top-level windows again every 50 ms until it appears.
 */
#include "ProbeWindows.h"

#include <cstdio>
#include <cwchar>

namespace spanly::probe {
namespace {

struct Search {
    const wchar_t* Caption;
    bool VisibleOnly = true;
    HWND Found = nullptr;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    wchar_t text[512];
    if ((!search.VisibleOnly || IsWindowVisible(window)) && GetWindowTextW(window, text, 512) > 0 &&
        std::wcscmp(text, search.Caption) == 0) {
        search.Found = window;
        // Returning FALSE ends EnumWindows, so the first matching window in enumeration order
        // wins.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void WriteLine(const std::wstring& text) {
    // Sizing call with no buffer; the explicit length keeps the terminating null out of the count.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    std::printf("%s\n", utf8.c_str());
    // A watching probe's lines are read while it runs.
    std::fflush(stdout);
}

HWND FindCaption(const wchar_t* caption, bool visibleOnly) {
    // 100 tries 50 ms apart give the window about five seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Search search{caption, visibleOnly};
        EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
        if (search.Found != nullptr) return search.Found;
        Sleep(50);
    }
    return nullptr;
}

}  // namespace spanly::probe
