// Entry point of an ARM64 windowed program of the rig that has wWinMain.
#include <windows.h>

#include "program_start.h"

extern "C" [[noreturn]] void windowsProgramEntry() {
    arm64_start::runConstructors();
    int code = wWinMain(GetModuleHandleW(nullptr), nullptr, GetCommandLineW(), SW_SHOWDEFAULT);
    arm64_start::runExitFunctions();
    ExitProcess(UINT(code));
}
