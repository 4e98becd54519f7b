#include "platform/system_entry_point_win.h"

#include <string>

namespace {
// Without the search flags (systems lacking the update that brought them)
// the full path keeps a DLL planted in the current or the program's folder out.
HMODULE loadFromSystemFolder(const wchar_t* library) {
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += library;
    return LoadLibraryW(path.c_str());
}
}  // namespace

FARPROC systemEntryPoint(const wchar_t* library, const char* name) {
    HMODULE module = loadFromSystemFolder(library);
    return module != nullptr ? GetProcAddress(module, name) : nullptr;
}
