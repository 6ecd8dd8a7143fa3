// What the test's probes share: writing a line of text as UTF-8, and finding the visible
// top-level window of a caption from inside the Wine session.
#pragma once

#include <windows.h>

#include <string>

namespace spanly::probe {

void WriteLine(const std::wstring& text);
// The top-level window of the caption, visible unless told otherwise (a program's hidden
// windows may share it), given a few seconds to appear; null when none came.
HWND FindCaption(const wchar_t* caption, bool visibleOnly = true);

}  // namespace spanly::probe
