// The stand-in java.dll: its presence marks a runtime folder. A launcher
// has no reason to load it, so a load is recorded.
#include <windows.h>

#include "record.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // java.dll lives in <home>\bin\.
        setRecordHome(standinHome(1));
        wchar_t path[MAX_PATH * 4];
        DWORD length = GetModuleFileNameW(instance, path, sizeof path / sizeof path[0]);
        recordEvent("load " + recordWide(std::wstring(path, length)));
    }
    return TRUE;
}
