#include "runtime/runtime_not_found_dialog.h"

#include "platform/window_centring.h"
#include "runtime/runtime_folder.h"

namespace {
enum ControlId : int {
    kFolderEdit = 201,
    kBrowseButton = 202,
    kMessageText = 203,
    kDownloadLink = 205,
};

void browse(HWND dialog, RuntimeNotFoundDialog& self) {
    std::wstring folder;
    if (self.pickFolder == nullptr || !self.pickFolder(dialog, folder)) return;
    SetDlgItemTextW(dialog, kFolderEdit, folder.c_str());
    // A drive root already ends in a backslash.
    self.chosenFolder = folder;
    if (self.chosenFolder.empty() || self.chosenFolder.back() != L'\\') self.chosenFolder += L'\\';
    self.chosenVmLibrary = selectVmLibrary(self.chosenFolder, self.jvmType);
    // Neither this build nor its companion could load it (an ARM64 runtime).
    if (!self.chosenVmLibrary.empty() && foreignMachineVerdict(self.chosenVmLibrary) != nullptr)
        self.chosenVmLibrary.clear();
    EnableWindow(GetDlgItem(dialog, IDOK), !self.chosenVmLibrary.empty());
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<RuntimeNotFoundDialog*>(lParam);
        // Before the link takes over the control, which sizes itself to its text.
        SetDlgItemTextW(dialog, kDownloadLink, self->downloadAddress.c_str());
        self->link.attach(GetDlgItem(dialog, kDownloadLink));
        SetDlgItemTextW(dialog, kMessageText, self->message.c_str());
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        centreWindow(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<RuntimeNotFoundDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (self == nullptr) return FALSE;
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    // The caller relies on a VM library after IDOK, whatever
                    // sent the command.
                    if (!self->chosenVmLibrary.empty()) EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                case kBrowseButton:
                    browse(dialog, *self);
                    return TRUE;
            }
            break;
        case WM_CLOSE:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    return FALSE;
}
}  // namespace

RuntimeNotFoundDialog::RuntimeNotFoundDialog(const std::wstring& message, const std::wstring& downloadAddress,
                                             int jvmType)
    : message(message), downloadAddress(downloadAddress), jvmType(jvmType), pickFolder(browseForRuntimeFolder) {}

INT_PTR RuntimeNotFoundDialog::show(HWND owner) {
    // The pointer to this object stays valid because the call returns only after the dialog has
    // closed.
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kRuntimeNotFoundDialogId), owner,
                                     dialogProcedure, reinterpret_cast<LPARAM>(this));
    // 0 (an invalid owner) and -1 both mean the dialog never came up.
    return result == IDOK || result == IDCANCEL ? result : -1;
}
