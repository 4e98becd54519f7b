#pragma once
// Where a runtime folder keeps its VM library, by "JVM Type"
// (0 default, 1 "server", 2 "favor_server").
#include <string>
#include <vector>

struct VmLibraryLocation {
    const wchar_t* relativePath;
    bool serverVm;
};

// The locations to try, in order: a required server VM first and alone;
// otherwise client, classic, hotspot, server, jrockit.
std::vector<VmLibraryLocation> vmLibraryLocations(int jvmType);

// The runtime folder of a VM library at one of these locations, ending in a
// backslash; empty for a path at none of them.
std::wstring runtimeHomeOfLibrary(const std::wstring& libraryPath);

// Relative name of the file whose presence marks a runtime folder.
extern const wchar_t kRuntimeMarker[];
