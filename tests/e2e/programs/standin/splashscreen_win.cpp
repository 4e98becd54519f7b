// The stand-in splashscreen.dll: records the four entry points a launcher
// calls, in the record of the runtime home, and shows nothing. The names are
// narrow texts in the ANSI code page, as the runtime's own library takes
// them; C calling convention, as there.
#include <windows.h>
#ifdef STANDIN_REALISTIC_IMPORTS
#include <mmsystem.h>
#endif

#include "record.h"

extern "C" {

__declspec(dllexport) void SplashInit(void) { recordEvent("splash SplashInit"); }

__declspec(dllexport) int SplashLoadFile(const char* fileName) {
    recordEvent("splash SplashLoadFile\nparam[0]=" + recordAnsi(fileName));
    return 1;
}

// Older runtimes' libraries lack this one (the variant without it).
#ifndef STANDIN_WITHOUT_SET_FILE_JAR_NAME
__declspec(dllexport) void SplashSetFileJarName(const char* fileName, const char* jarName) {
    recordEvent("splash SplashSetFileJarName\nparam[0]=" + recordAnsi(fileName) + "\nparam[1]=" +
                recordAnsi(jarName));
}
#endif

__declspec(dllexport) void SplashClose(void) { recordEvent("splash SplashClose"); }

#ifdef STANDIN_REALISTIC_IMPORTS
// Never set: the call only keeps winmm.dll among the imports, which are
// then resolved when the library is loaded, as a real one's are.
volatile bool neverSet = false;
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // splashscreen.dll lives in <home>\bin\.
        recordLoadOfThisDll(1);
#ifdef STANDIN_REALISTIC_IMPORTS
        if (neverSet) timeGetTime();
#endif
    }
    return TRUE;
}

}  // extern "C"
