// What a real HotSpot jvm.dll imports besides its C runtime: user32,
// advapi32, wsock32, winmm, version and psapi. Referenced from DllMain so
// the linker keeps the imports, and the loader pays for them at LoadLibrary
// as it does for a real runtime.
// psapi.dll itself, as a real runtime imports it (not the kernel32 forms).
#define PSAPI_VERSION 1
#include <windows.h>
#include <winsock.h>
#include <mmsystem.h>
#include <psapi.h>

extern "C" int standin_crt_version();

namespace {
// Never set: the calls below only keep their DLLs among the imports.
volatile bool neverSet = false;
}

void touchRealisticImports() {
    // The C runtime stand-in is used for real, as jvm.dll uses its CRT.
    if (standin_crt_version() != 140 || neverSet) {
        GetSystemMetrics(SM_CXSCREEN);
        RegCloseKey(nullptr);
        WSAGetLastError();
        timeGetTime();
        GetFileVersionInfoSizeW(L"", nullptr);
        EmptyWorkingSet(GetCurrentProcess());
    }
}
