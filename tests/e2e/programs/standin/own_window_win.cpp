#include "own_window.h"

#include <windows.h>

namespace {

// A visible top-level window of the class in this process (the launcher's
// splash, say): scenarios run side by side, so other processes' do not
// count. user32 is the host's, bound by name, so that the runtime itself
// imports no more than a real one does.
struct WindowSearch {
    const wchar_t* className;
    bool found;
    DWORD(WINAPI* threadProcessId)(HWND, DWORD*);
    BOOL(WINAPI* visible)(HWND);
    int(WINAPI* classNameOf)(HWND, wchar_t*, int);
};

BOOL CALLBACK findOwnWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD pid = 0;
    search->threadProcessId(window, &pid);
    wchar_t name[64];
    if (pid == GetCurrentProcessId() && search->visible(window) && search->classNameOf(window, name, 64) > 0 &&
        lstrcmpW(name, search->className) == 0)
        search->found = true;
    return !search->found;
}

bool ownWindowShown(const std::wstring& className) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return false;
    WindowSearch search = {className.c_str(), false,
                           reinterpret_cast<DWORD(WINAPI*)(HWND, DWORD*)>(
                               GetProcAddress(user32, "GetWindowThreadProcessId")),
                           reinterpret_cast<BOOL(WINAPI*)(HWND)>(GetProcAddress(user32, "IsWindowVisible")),
                           reinterpret_cast<int(WINAPI*)(HWND, wchar_t*, int)>(GetProcAddress(user32, "GetClassNameW"))};
    auto enumWindows =
        reinterpret_cast<BOOL(WINAPI*)(WNDENUMPROC, LPARAM)>(GetProcAddress(user32, "EnumWindows"));
    if (enumWindows == nullptr || search.threadProcessId == nullptr || search.visible == nullptr ||
        search.classNameOf == nullptr)
        return false;
    enumWindows(findOwnWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

void waitForOwnWindow(const std::u16string& className) {
    if (className.empty()) return;
    std::wstring name(className.begin(), className.end());
    for (int waited = 0; waited < 120000 && !ownWindowShown(name); waited += 20) Sleep(20);
}
