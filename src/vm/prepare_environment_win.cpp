/*
 * Publishes the runtime's location as environment variables, then builds the library path option
 * and the new process "Path" from it. The two LX_ variables are set first, so references to them
 * in either path expand to this runtime.
 */
#include <windows.h>

#include "launcher/launcher.h"
#include "vm/native_environment.h"
#include "vm/vm_option_text.h"

void Launcher::prepareEnvironment() {
    SetEnvironmentVariableW(L"LX_JVM_PATH", vmLibraryPath.c_str());
    SetEnvironmentVariableW(L"LX_JVM_HOME", runtimeHomeOf(vmLibraryPath).c_str());

    // Before "Path" changes below: the library path holds the old "Path".
    if (!libraryPath.empty()) {
        std::wstring launcherFolder;
        moduleFolder(launcherFolder);
        libraryPath = nativeLibraryPathText(libraryPath, launcherFolder, vmLibraryPath);
        expandEnvironment(libraryPath);
        vmOptions.add(pathListOption(L"-Djava.library.path=", libraryPath));
    }

    std::wstring path = processPathText(systemPath, vmLibraryPath);
    expandEnvironment(path);
    SetEnvironmentVariableW(L"Path", path.c_str());
}
