#pragma once
// Drives the real dialog 201 the way a user would: it is shown modally on
// the test thread while a second thread finds it, reads its controls and
// presses its buttons.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "runtime/runtime_not_found_dialog.h"
#include "window_test_support.h"

namespace window_test {

constexpr wchar_t kRuntimeDialogCaption[] = L"JRE nicht gefunden";

struct DialogRun {
    INT_PTR result = 0;
    bool seen = false;         // the driver found the dialog
    bool closedByTest = true;  // false when the driver had to close it itself
};

inline bool isRuntimeDialog(HWND window) { return windowText(window) == kRuntimeDialogCaption; }

// Closes every dialog the thread shows until `window` is gone: what a
// script left open, inner ones (such as the folder browser) included.
inline void closeLeftovers(DWORD thread, HWND window, DWORD timeoutMs = 60000) {
    DWORD start = GetTickCount();
    while (IsWindow(window) && GetTickCount() - start < timeoutMs) {
        for (HWND other : threadWindows(thread))
            if (className(other) == L"#32770" && IsWindowVisible(other))
                PostMessageW(other, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        Sleep(200);
    }
}

// Shows the dialog on this thread; `script` runs on a second thread with the
// dialog's window once it is visible. A script that leaves the dialog open
// fails the run instead of hanging it. Waits are generous: a cold 32-bit
// start under emulation is slow.
template <typename Script>
DialogRun runDialog(RuntimeNotFoundDialog& dialog, HWND owner, Script script) {
    DialogRun run;
    DWORD thread = GetCurrentThreadId();
    std::atomic<bool> returned{false};
    std::thread driver([&] {
        HWND window = nullptr;
        for (DWORD start = GetTickCount(); window == nullptr && !returned && GetTickCount() - start < 60000;)
            window = waitForDialog(thread, isRuntimeDialog, 200);
        if (window == nullptr) return;
        run.seen = true;
        script(window);
        if (!waitUntilGone(window)) {
            run.closedByTest = false;
            closeLeftovers(thread, window);
        }
    });
    run.result = dialog.show(owner);
    returned = true;
    driver.join();
    return run;
}

// As the button's click would: WM_COMMAND from the button, handled before
// this returns.
inline void press(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

inline bool okEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }
inline std::wstring shownFolder(HWND dialog) { return windowText(GetDlgItem(dialog, 201)); }

}  // namespace window_test
