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

struct WindowWait {
    std::wstring className;
    long long longestMillis;
    std::string found;  // what the record says of the window
};

DWORD WINAPI searchForWindow(void* parameter) {
    WindowWait& wait = *static_cast<WindowWait*>(parameter);
    HWND window = ownWindowShown(wait.className);
    for (long long waited = 0; waited < wait.longestMillis && window == nullptr; waited += 20) {
        Sleep(20);
        window = ownWindowShown(wait.className);
    }
    // A window just shown may still be painting: its thread answers a sent
    // message only from its message loop, so once this returns the window
    // is fully up and main's return meets a settled window.
    using SendTimeout = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);
    auto sendTimeout = reinterpret_cast<SendTimeout>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SendMessageTimeoutW"));
    DWORD_PTR ignored = 0;
    if (window != nullptr && sendTimeout != nullptr)
        sendTimeout(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
    wait.found = window != nullptr ? windowSize(window) : std::string("none");
    return 0;
}

}  // namespace

void waitForOwnWindow(const std::u16string& className, long long longestMillis) {
    if (className.empty()) return;
    WindowWait wait{std::wstring(className.begin(), className.end()), longestMillis, std::string()};
    // Searched from a thread of its own: the window functions would leave
    // the host's thread with a message queue of the window system, which
    // the host's thread does not have of itself and whose clean-up at that
    // thread's end a benchmark would charge to the host.
    HANDLE searcher = CreateThread(nullptr, 0, &searchForWindow, &wait, 0, nullptr);
    if (searcher != nullptr) {
        WaitForSingleObject(searcher, INFINITE);
        CloseHandle(searcher);
    } else {
        searchForWindow(&wait);
    }
    recordEvent("window " + recordWide(wait.className) + " " + wait.found);
}
