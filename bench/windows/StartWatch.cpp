// Starts a Windows program and measures its start from inside the same Wine session:
//   StartWatch PROGRAM
// writes "ttw=MS private=KB working=KB": the milliseconds from the start of the process to its
// first visible top-level window, then, 500 ms later, its private bytes (the commit charge,
// which Wine gives where it leaves PrivateUsage at 0) and its peak working set in kB
// (GetProcessMemoryInfo on the process). The program is then closed. Exit code 3 when no window
// came within 20 s.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD Process = 0;
    HWND Found = nullptr;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != search.Process || !IsWindowVisible(hwnd)) return TRUE;
    RECT area{};
    GetWindowRect(hwnd, &area);
    // The taskbar window of a program is visible but has no area.
    if (area.right - area.left <= 1 || area.bottom - area.top <= 1) return TRUE;
    search.Found = hwnd;
    return FALSE;
}

BOOL CALLBACK Close(HWND hwnd, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == static_cast<DWORD>(process)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    if (count != 2) return 2;
    std::wstring command = L"\"" + std::wstring(arguments[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    LARGE_INTEGER frequency, begin, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return 2;
    }
    Search search{started.dwProcessId, nullptr};
    double milliseconds = 0;
    do {
        Sleep(1);
        QueryPerformanceCounter(&now);
        milliseconds = 1000.0 * static_cast<double>(now.QuadPart - begin.QuadPart) /
                       static_cast<double>(frequency.QuadPart);
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    } while (search.Found == nullptr && milliseconds < 20000);
    int code = 3;
    if (search.Found != nullptr) {
        Sleep(500);
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(started.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof memory);
        std::printf("ttw=%.1f private=%lu working=%lu\n", milliseconds,
                    static_cast<unsigned long>(memory.PagefileUsage / 1024),
                    static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024));
        code = 0;
    }
    EnumWindows(Close, static_cast<LPARAM>(started.dwProcessId));
    if (WaitForSingleObject(started.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(started.hProcess, 1);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
}
