#include "runtime/runtime_folder.h"

#include <windows.h>

#include "launcher/launcher.h"
#include "platform/mapped_file.h"
#include "runtime/own_platform.h"
#include "runtime/vendor_runtimes.h"
#include "runtime/vm_library_layout.h"
#include "settings/file_system.h"

bool hasJavaDll(const std::wstring& home) { return fileExists(home + kRuntimeMarker); }

std::wstring selectVmLibrary(const std::wstring& home, int jvmType, bool* serverVm) {
    // An empty home would look relative to the current folder.
    if (home.empty()) return std::wstring();
    for (const VmLibraryLocation& location : vmLibraryLocations(jvmType)) {
        std::wstring path = home + location.relativePath;
        if (fileExists(path)) {
            if (serverVm != nullptr) *serverVm = location.serverVm;
            return path;
        }
    }
    return std::wstring();
}

namespace {
bool readMachine(const unsigned char* image, std::size_t size, void* machine) {
    return peMachineOf(image, size, *static_cast<uint16_t*>(machine));
}
}  // namespace

bool readReleaseVersion(const std::wstring& home, JavaVersion& version) {
    KernelHandle file(CreateFileW((home + L"release").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    // The version line comes near the top; a longer file is read only in part.
    char text[4096];
    DWORD read = 0;
    return file && ReadFile(file.get(), text, sizeof text, &read, nullptr) &&
           parseReleaseVersion(text, read, version);
}

bool imageMachineOf(const std::wstring& path, unsigned short& machine) {
    // The headers are read directly: no helper library is loaded for it, so
    // nothing planted beside the executable can run inside the launcher.
    return readMappedFile(path.c_str(), &readMachine, &machine);
}

void Launcher::checkVmLibraryMachine() {
    pairProductNeeded = false;
    if (pairProduct.empty()) return;
    unsigned short machine = 0;
    if (imageMachineOf(vmLibraryPath, machine) && machine != kOwnMachine) pairProductNeeded = true;
}
