#pragma once
// Drives the real dialog 201 the way a user would: it is shown modally on
// the test thread while a second thread finds it, reads its controls and
// presses its buttons.
#include <windows.h>

#include <string>

#include "runtime/runtime_not_found_dialog.h"
#include "window_test_support.h"

namespace window_test {

constexpr wchar_t kRuntimeDialogCaption[] = L"JRE nicht gefunden";

struct DialogRun : ModalRun {
    INT_PTR result = 0;
};

inline bool isRuntimeDialog(HWND window) { return windowText(window) == kRuntimeDialogCaption; }

// Shows the dialog on this thread; `script` runs on a second thread with the
// dialog's window once it is visible. A script that leaves the dialog open
// fails the run instead of hanging it. Waits are generous: a cold 32-bit
// start under emulation is slow.
template <typename Script>
DialogRun runDialog(RuntimeNotFoundDialog& dialog, HWND owner, Script script) {
    DialogRun run;
    static_cast<ModalRun&>(run) = runModal(isRuntimeDialog, [&] { run.result = dialog.show(owner); }, script);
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
