#include "runtime/vm_library_layout.h"

const wchar_t kRuntimeMarker[] = L"bin\\java.dll";

namespace {
// The first entry serves a required or favoured server VM; the rest is the
// default order. One constant table instead of a push per entry.
const VmLibraryLocation kLocations[] = {
    {L"bin\\server\\jvm.dll", true},
    {L"bin\\client\\jvm.dll", false},
    {L"bin\\classic\\jvm.dll", false},
    {L"bin\\hotspot\\jvm.dll", false},
    {L"bin\\server\\jvm.dll", true},
    {L"bin\\jrockit\\jvm.dll", false},
};
const size_t kLocationCount = sizeof kLocations / sizeof kLocations[0];
}  // namespace

std::vector<VmLibraryLocation> vmLibraryLocations(int jvmType) {
    const VmLibraryLocation* first = (jvmType == 1 || jvmType == 2) ? kLocations : kLocations + 1;
    const VmLibraryLocation* last = jvmType == 1 ? kLocations + 1 : kLocations + kLocationCount;
    return std::vector<VmLibraryLocation>(first, last);
}

std::wstring runtimeHomeOfLibrary(const std::wstring& libraryPath) {
    for (const VmLibraryLocation& location : kLocations) {
        std::wstring relative = location.relativePath;
        if (libraryPath.size() > relative.size() &&
            libraryPath.compare(libraryPath.size() - relative.size(), relative.size(), relative) == 0)
            return libraryPath.substr(0, libraryPath.size() - relative.size());
    }
    return std::wstring();
}
