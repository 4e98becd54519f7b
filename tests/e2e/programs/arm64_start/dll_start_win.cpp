// Entry point of an ARM64 DLL of the rig: its constructors before its
// DllMain, its destructors after it.
#include <windows.h>

#include "program_start.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);

extern "C" BOOL WINAPI dllEntry(HINSTANCE self, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) arm64_start::runConstructors();
    BOOL result = DllMain(self, reason, reserved);
    if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result))
        arm64_start::runExitFunctions();
    return result;
}
