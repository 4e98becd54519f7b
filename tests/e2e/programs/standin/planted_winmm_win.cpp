// A winmm.dll as a planted DLL would be: loaded in place of the system's,
// it runs its code in the process. This one only leaves a mark beside
// itself, "planted-winmm.txt" with the loading program's path, so that a
// test can tell whether the loader ever took it. (winmm.dll is no known
// DLL, and unlike version.dll nothing of Wine's loads it before a runtime does.)
// No <windows.h>: it declares the export below as an import of the system's.
#include <windef.h>
#include <winbase.h>

namespace {
void leaveMark(HINSTANCE self) {
    wchar_t path[MAX_PATH + 32];
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    while (length > 0 && path[length - 1] != L'\\') --length;
    lstrcpyW(path + length, L"planted-winmm.txt");
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char program[MAX_PATH];
    DWORD size = GetModuleFileNameA(nullptr, program, MAX_PATH);
    DWORD written = 0;
    WriteFile(file, program, size, &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
}
}  // namespace

extern "C" {

__declspec(dllexport) DWORD WINAPI timeGetTime() { return GetTickCount(); }

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) leaveMark(self);
    return TRUE;
}

}  // extern "C"
