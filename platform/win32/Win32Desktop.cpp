#include "platform/win32/Win32Desktop.h"

#include <algorithm>

#include "platform/winapi/WideText.h"

namespace spanly {

void Win32Desktop::Beep() { MessageBeep(0); }

void Win32Desktop::SetClipboardText(std::string_view utf8) {
    const std::wstring text = Widen(utf8);
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return;
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    if (!OpenClipboard(clipboardOwner_)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
}

std::string Win32Desktop::ClipboardText() {
    if (!OpenClipboard(clipboardOwner_)) return {};
    std::string text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Narrow(wide);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Win32Desktop::ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) {
    UINT style = MB_OK | MB_ICONERROR;
    if (owner == kNoWindow) style |= MB_TASKMODAL;
    MessageBoxW(windows_.HwndOf(owner), Widen(text).c_str(), Widen(caption).c_str(), style);
    pending_.Rethrow();
}

}  // namespace spanly
