#pragma once
// The texts of the environment prepared for the VM: the runtime's folders,
// the native library path and the new process "Path".
#include <string>

// The path with `count` trailing components removed: each time it is cut at
// its last backslash (the backslash goes too); without one it stays as is.
std::wstring removePathComponents(const std::wstring& path, unsigned count);

// For a VM library home\bin\<kind>\jvm.dll.
inline std::wstring runtimeHomeOf(const std::wstring& vmLibraryPath) {
    return removePathComponents(vmLibraryPath, 3);
}
inline std::wstring runtimeBinFolderOf(const std::wstring& vmLibraryPath) {
    return removePathComponents(vmLibraryPath, 2);
}

// The native library path before expansion: the "Library Path" value, the
// launcher folder (with its trailing backslash), ".", the process "Path"
// (as the reference %Path%) and the runtime's lib folder, separated by ";".
std::wstring nativeLibraryPathText(const std::wstring& libraryPath, const std::wstring& launcherFolder,
                                   const std::wstring& vmLibraryPath);

// The new "Path" before expansion: the "System Path" folders, the old
// "Path" (as %Path%) and the runtime's bin folder last.
std::wstring processPathText(const std::wstring& systemPath, const std::wstring& vmLibraryPath);
