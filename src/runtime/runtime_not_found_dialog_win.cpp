#include "runtime/runtime_not_found_dialog.h"

#include "runtime/runtime_folder.h"

RuntimeNotFoundDialog::RuntimeNotFoundDialog(const std::wstring& message, int jvmType)
    : message(message), jvmType(jvmType), pickFolder(browseForRuntimeFolder) {}

namespace {
INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RuntimeNotFoundDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<RuntimeNotFoundDialog*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            SetDlgItemTextW(dialog, 203, self->message.c_str());
            EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            if (LOWORD(wParam) == 202 && self != nullptr) {
                std::wstring folder;
                if (!self->pickFolder(dialog, folder)) return TRUE;
                SetDlgItemTextW(dialog, 201, folder.c_str());
                self->chosenFolder = folder;
                if (folder.empty() || folder.back() != L'\\') self->chosenFolder += L'\\';
                self->chosenVmLibrary = selectVmLibrary(self->chosenFolder, self->jvmType);
                EnableWindow(GetDlgItem(dialog, IDOK), !self->chosenVmLibrary.empty());
                return TRUE;
            }
            break;
    }
    return FALSE;
}
}  // namespace

INT_PTR RuntimeNotFoundDialog::show(HWND owner) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kRuntimeNotFoundDialogId), owner,
                           dialogProcedure, reinterpret_cast<LPARAM>(this));
}

bool browseForRuntimeFolder(HWND, std::wstring&) { return false; }
