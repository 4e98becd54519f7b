// Entry point of an ARM64 console program of the rig that has wmain.
#include <windows.h>
#include <shellapi.h>

#include "program_start.h"

int wmain(int argc, wchar_t** argv);

extern "C" [[noreturn]] void consoleProgramEntry() {
    arm64_start::runConstructors();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int code = argv != nullptr ? wmain(argc, argv) : 255;
    arm64_start::runExitFunctions();
    ExitProcess(UINT(code));
}
