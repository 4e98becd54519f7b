#include "platform/console_output.h"

#include <windows.h>

#include "platform/text_conversion.h"

// The linker's name for the start of this image: its DOS header.
extern "C" const char __ImageBase[];

bool isConsoleImage() {
    LONG offset = reinterpret_cast<const IMAGE_DOS_HEADER*>(__ImageBase)->e_lfanew;
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(__ImageBase + offset);
    return headers->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
}

// The texts are the launcher's own messages, a few lines at most: one call
// takes each whole. Whatever fails is left at that: the launch goes on.
void writeStandardError(const std::wstring& text) {
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD done;
    if (GetConsoleMode(handle, &done)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
        return;
    }
    std::string bytes = toCodePage(text, CP_UTF8);
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
}
