// A stand-in for the C runtime a real jvm.dll brings in its bin folder
// (vcruntime140.dll and friends). It lies only in <home>\bin, beside
// java.dll, so the loader finds it for bin\server\jvm.dll only when bin is
// on Path: exactly the dependency a host must provide for a real runtime.
#include <windows.h>

extern "C" __declspec(dllexport) int standin_crt_version() { return 140; }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
