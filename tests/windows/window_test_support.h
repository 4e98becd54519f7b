#pragma once
// Support for tests that drive real windows under Wine: finding a thread's
// dialogs, reading what a control paints, and registry values that are put
// back as they were.
#include <windows.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace window_test {

inline std::wstring windowText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

inline std::wstring className(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

inline BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

inline std::vector<HWND> threadWindows(DWORD thread) {
    std::vector<HWND> windows;
    EnumThreadWindows(thread, collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

inline std::vector<HWND> children(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(parent, collectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

inline bool hasChildWithText(HWND parent, const std::wstring& text) {
    for (HWND child : children(parent))
        if (windowText(child) == text) return true;
    return false;
}

// A visible dialog of the thread that `accept` takes; null after the time.
template <typename Accept>
HWND waitForDialog(DWORD thread, Accept accept, DWORD timeoutMs = 10000) {
    DWORD start = GetTickCount();
    do {
        for (HWND window : threadWindows(thread))
            if (className(window) == L"#32770" && IsWindowVisible(window) && accept(window)) return window;
        Sleep(10);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

inline bool waitUntilGone(HWND window, DWORD timeoutMs = 5000) {
    DWORD start = GetTickCount();
    while (IsWindow(window)) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(10);
    }
    return true;
}

// Closes every dialog the thread shows until `window` is gone: what a
// script left open, inner ones (such as a folder browser) included.
inline void closeLeftovers(DWORD thread, HWND window, DWORD timeoutMs = 60000) {
    DWORD start = GetTickCount();
    while (IsWindow(window) && GetTickCount() - start < timeoutMs) {
        for (HWND other : threadWindows(thread))
            if (className(other) == L"#32770" && IsWindowVisible(other))
                PostMessageW(other, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        Sleep(200);
    }
}

struct ModalRun {
    bool seen = false;         // the script found the dialog
    bool closedByTest = true;  // false when the run had to close it itself
};

// Runs `show` (which shows a modal dialog) on this thread; `script` runs on
// a second thread with the dialog that `accept` takes, once it is visible. A
// script that leaves the dialog open fails the run instead of hanging it.
template <typename Accept, typename Show, typename Script>
ModalRun runModal(Accept accept, Show show, Script script) {
    ModalRun run;
    DWORD thread = GetCurrentThreadId();
    std::atomic<bool> returned{false};
    std::thread driver([&] {
        HWND window = nullptr;
        for (DWORD start = GetTickCount(); window == nullptr && !returned && GetTickCount() - start < 60000;)
            window = waitForDialog(thread, accept, 200);
        if (window == nullptr) return;
        run.seen = true;
        script(window);
        if (!waitUntilGone(window)) {
            run.closedByTest = false;
            closeLeftovers(thread, window);
        }
    });
    show();
    returned = true;
    driver.join();
    return run;
}

// The colours a control paints into a white bitmap through WM_PRINTCLIENT.
inline std::set<COLORREF> paintedColors(HWND control) {
    std::set<COLORREF> colors;
    RECT client;
    GetClientRect(control, &client);
    int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) return colors;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        const DWORD* pixel = static_cast<const DWORD*>(bits);
        for (int i = 0; i < width * height; ++i)
            colors.insert(RGB((pixel[i] >> 16) & 0xFF, (pixel[i] >> 8) & 0xFF, pixel[i] & 0xFF));
        SelectObject(dc, old);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(dc);
    return colors;
}

// One value under HKEY_CURRENT_USER, restored (or removed again) when the
// test ends, so that the prefix keeps the user's own setting.
class ScopedUserValue {
public:
    ScopedUserValue(const wchar_t* keyPath, const wchar_t* name) : keyPath_(keyPath), name_(name) {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            DWORD size = 0;
            if (RegQueryValueExW(key, name, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
                saved_.resize(size);
                existed_ = RegQueryValueExW(key, name, nullptr, &type_, saved_.data(), &size) == ERROR_SUCCESS;
                saved_.resize(size);
            }
            RegCloseKey(key);
        }
        remove();
    }
    ~ScopedUserValue() {
        if (existed_)
            write(type_, saved_.data(), static_cast<DWORD>(saved_.size()));
        else
            remove();
    }
    ScopedUserValue(const ScopedUserValue&) = delete;
    ScopedUserValue& operator=(const ScopedUserValue&) = delete;

    bool setText(const std::wstring& text, DWORD type = REG_SZ) {
        return write(type, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    bool setNumber(DWORD number) { return write(REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number); }
    void remove() {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, name_.c_str());
            RegCloseKey(key);
        }
    }

private:
    bool write(DWORD type, const BYTE* data, DWORD size) {
        HKEY key;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        bool written = RegSetValueExW(key, name_.c_str(), 0, type, data, size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return written;
    }

    std::wstring keyPath_;
    std::wstring name_;
    bool existed_ = false;
    DWORD type_ = REG_NONE;
    std::vector<BYTE> saved_;
};

constexpr wchar_t kLinkColorsKey[] = L"Software\\Microsoft\\Internet Explorer\\Settings";

}  // namespace window_test
