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
bool readVersionLine(const unsigned char* text, std::size_t size, void* version) {
    return parseReleaseVersion(reinterpret_cast<const char*>(text), size, *static_cast<JavaVersion*>(version));
}
}  // namespace

bool readReleaseVersion(const std::wstring& home, JavaVersion& version) {
    // The version line usually comes near the top, but a long line may come
    // first: the whole file is looked at.
    return readMappedFile((home + L"release").c_str(), &readVersionLine, &version);
}

bool imageMachineOf(const std::wstring& path, unsigned short& machine) {
    // The headers are read directly: no helper library is loaded for it, so
    // nothing planted beside the executable can run inside the launcher.
    return readMappedFile(path.c_str(), &readMachine, &machine);
}

const wchar_t* foreignMachineVerdict(const std::wstring& library) {
    unsigned short machine = 0;
    if (!imageMachineOf(library, machine) || machine == kOwnMachine || machine == kCompanionMachine) return nullptr;
    if (machine == kMachineArm64) return L"ARM64 machine type";
    // Only the ARM64 build meets one: x64 is the other builds' own.
    if (machine == kMachineAmd64) return L"x64 machine type";
    return L"machine type of neither build";
}

const wchar_t* notArm64Verdict(const std::wstring& library) {
    unsigned short machine = 0;
    if (imageMachineOf(library, machine) && machine == kMachineArm64) return nullptr;
    return L"no ARM64 machine type";
}

void Launcher::checkVmLibraryMachine() {
    pairProductNeeded = false;
    if (pairProduct.empty()) return;
    unsigned short machine = 0;
    if (imageMachineOf(vmLibraryPath, machine) && machine != kOwnMachine) pairProductNeeded = true;
}
