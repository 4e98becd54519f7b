#include "runtime/vm_library_layout.h"

const wchar_t kRuntimeMarker[] = L"bin\\java.dll";

std::vector<VmLibraryLocation> vmLibraryLocations(int jvmType) {
    std::vector<VmLibraryLocation> locations;
    if (jvmType == 1 || jvmType == 2) locations.push_back({L"bin\\server\\jvm.dll", true});
    if (jvmType == 1) return locations;
    locations.push_back({L"bin\\client\\jvm.dll", false});
    locations.push_back({L"bin\\classic\\jvm.dll", false});
    locations.push_back({L"bin\\hotspot\\jvm.dll", false});
    locations.push_back({L"bin\\server\\jvm.dll", true});
    locations.push_back({L"bin\\jrockit\\jvm.dll", false});
    return locations;
}
