#include "own_window.h"

#include <windows.h>

#include "record.h"
#include "text_utf.h"

namespace {

// A visible top-level window of the class in this process (the launcher's
// splash, say): scenarios run side by side, so other processes' do not
// count. user32 is the host's, bound by name, so that the runtime itself
// imports no more than a real one does.
struct WindowSearch {
    const wchar_t* className;
    bool found;
    HWND window;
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
        search->found = true, search->window = window;
    return !search->found;
}

// The window found, or null.
HWND ownWindowShown(const std::wstring& className) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    WindowSearch search = {className.c_str(), false, nullptr,
                           reinterpret_cast<DWORD(WINAPI*)(HWND, DWORD*)>(
                               GetProcAddress(user32, "GetWindowThreadProcessId")),
                           reinterpret_cast<BOOL(WINAPI*)(HWND)>(GetProcAddress(user32, "IsWindowVisible")),
                           reinterpret_cast<int(WINAPI*)(HWND, wchar_t*, int)>(GetProcAddress(user32, "GetClassNameW"))};
    auto enumWindows =
        reinterpret_cast<BOOL(WINAPI*)(WNDENUMPROC, LPARAM)>(GetProcAddress(user32, "EnumWindows"));
    if (enumWindows == nullptr || search.threadProcessId == nullptr || search.visible == nullptr ||
        search.classNameOf == nullptr)
        return nullptr;
    enumWindows(findOwnWindow, reinterpret_cast<LPARAM>(&search));
    return search.window;
}

// "<width>x<height>" of the window as it is now.
std::string windowSize(HWND window) {
    auto windowRect = reinterpret_cast<BOOL(WINAPI*)(HWND, RECT*)>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetWindowRect"));
    RECT rect{};
    if (windowRect == nullptr || !windowRect(window, &rect)) return "unknown";
    return decimalText(rect.right - rect.left) + "x" + decimalText(rect.bottom - rect.top);
}

}  // namespace

void waitForOwnWindow(const std::u16string& className) {
    if (className.empty()) return;
    std::wstring name(className.begin(), className.end());
    HWND window = ownWindowShown(name);
    for (int waited = 0; waited < 120000 && window == nullptr; waited += 20) {
        Sleep(20);
        window = ownWindowShown(name);
    }
    recordEvent("window " + recordWide(name) + " " + (window != nullptr ? windowSize(window) : std::string("none")));
}
