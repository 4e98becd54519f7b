#include "launcher/launcher.h"
#include "messages/messages.h"
#include "vm/default_stack_size.h"

bool Launcher::bindVmLibrary() {
    // The VM library stays loaded until the process ends, also after a
    // failed binding, so its handle is not kept and never freed.
    // Its imports (version.dll, winmm.dll, ... are no known DLLs) are looked
    // for in its own folder first, never in the launcher's: a DLL planted
    // beside the launcher must not run inside it. Path still finds the
    // runtime's C runtime in bin.
    HMODULE library = LoadLibraryExW(vmLibraryPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        DWORD error = GetLastError();
        showFormattedError(messageOwner, loadText(kVmLibraryNotLoadable), {vmLibraryPath, error});
        return false;
    }
    createJavaVm = reinterpret_cast<CreateJavaVmFunction>(GetProcAddress(library, "JNI_CreateJavaVM"));
    if (createJavaVm == nullptr) {
        showWindowsError(messageOwner, kCreateJavaVmMissing, GetLastError());
        return false;
    }
    getDefaultJavaVmInitArgs =
        reinterpret_cast<GetDefaultJavaVmInitArgsFunction>(GetProcAddress(library, "JNI_GetDefaultJavaVMInitArgs"));
    if (getDefaultJavaVmInitArgs == nullptr) {
        showWindowsError(messageOwner, kCreateJavaVmMissing, GetLastError());
        return false;
    }
    // Optional: without it the main class is found with FindClass.
    findClassFromBootLoader =
        reinterpret_cast<FindClassFromBootLoaderFunction>(GetProcAddress(library, "JVM_FindClassFromBootLoader"));
    return true;
}

unsigned Launcher::defaultThreadStackSize() { return queryDefaultThreadStackSize(getDefaultJavaVmInitArgs); }
