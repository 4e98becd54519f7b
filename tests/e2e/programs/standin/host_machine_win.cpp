// What the launcher's process looked like when it created the VM, for the
// tests that must compute what the launcher derived from it: environment
// variables it set or read, the memory figures of its percentage sizes, and
// the stack of the thread that creates the VM.
#include <windows.h>

#include "host_machine.h"
#include "record.h"
#include "standin_config.h"
#include "text_utf.h"

std::string hostMachineLines() {
    const StandinConfig& config = standinConfig();
    std::string lines;
    for (const std::string& name : config.recordedVariables) {
        std::wstring wideName(name.begin(), name.end());  // variable names are ASCII
        DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
        if (size == 0) {
            lines += "environment " + name + " unset\n";
            continue;
        }
        std::wstring value(size, L'\0');
        value.resize(GetEnvironmentVariableW(wideName.c_str(), &value[0], size));
        lines += "environment " + name + "=" + recordWide(value) + "\n";
    }
    if (config.recordMemoryStatus) lines += memoryStatusLine();
    if (config.recordThreadStack) lines += threadStackLine();
    if (config.recordWorkingFolder) lines += workingFolderLine();
    return lines;
}

std::string threadStackLine() {
    // The whole stack the system reserved for the calling thread, from the
    // base of its allocation to its top (GetCurrentThreadStackLimits, which
    // the headers declare only for newer Windows versions).
    using StackLimits = void(WINAPI*)(ULONG_PTR*, ULONG_PTR*);
    auto limits = reinterpret_cast<StackLimits>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetCurrentThreadStackLimits"));
    ULONG_PTR low = 0, high = 0;
    if (limits != nullptr) limits(&low, &high);
    return "thread stack=" + decimalText((long long)(high - low)) + "\n";
}

std::string workingFolderLine() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(DWORD(folder.size()), &folder[0]));
    return "workingfolder " + recordWide(folder) + "\n";
}

std::string memoryStatusLine() {
    // The same call, in the same process, as the launcher's percentage sizes.
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return "memory totalPhys=" + decimalText((long long)status.dwTotalPhys) +
           " availVirtual=" + decimalText((long long)status.dwAvailVirtual) + "\n";
}
