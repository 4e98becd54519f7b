// A program for the probe's own test: it starts a program of the Windows
// folder that outlives it (ping, which waits a second per echo, as Wine's
// services outlive the first program of a session) and a program of its
// own (itself, which ends with 7 after a moment), then ends with 0. The
// probe follows its own child, not the system's.
#include <windows.h>

#include <string>

namespace {

bool start(const std::wstring& image, std::wstring commandLine) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(image.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wstring(argv[1]) == L"--child") {
        Sleep(1500);
        return 7;
    }
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 2;
    std::wstring ping = std::wstring(system, length) + L"\\ping.exe";
    if (!start(ping, L"ping.exe -n 45 127.0.0.1")) return 3;
    wchar_t self[MAX_PATH];
    DWORD selfLength = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (selfLength == 0 || selfLength >= MAX_PATH) return 4;
    if (!start(self, L"leaves-system-process.exe --child")) return 5;
    return 0;
}
