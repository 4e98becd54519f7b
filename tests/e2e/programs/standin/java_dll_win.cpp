// The stand-in java.dll: its presence marks a runtime folder. A launcher
// has no reason to load it, so a load is recorded.
#include <windows.h>

#include "record.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // java.dll lives in <home>\bin\.
        recordLoadOfThisDll(1);
    }
    if (reason == DLL_PROCESS_DETACH) flushRecord();
    return TRUE;
}
