#pragma once
// System DLLs that only some starts need (the shell, COM, the common
// controls) are bound when first used, so that a normal start does not pay
// for loading them.
#include <windows.h>

// The entry point `name` of the system DLL `library`, which is loaded from
// the system folder (through the manifest's side-by-side versions, so that
// "comctl32.dll" is version 6) when it is not loaded yet; null when the DLL
// or the entry point is missing.
FARPROC systemEntryPoint(const wchar_t* library, const char* name);

template <typename Function>
Function systemFunction(const wchar_t* library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(systemEntryPoint(library, name)));
}
