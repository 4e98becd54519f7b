#include "vm/exception_report.h"

#include <windows.h>

namespace {

constexpr int kReportDialog = 231;
constexpr int kTraceEdit = 208;

INT_PTR CALLBACK reportProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextW(dialog, kTraceEdit, reinterpret_cast<const std::wstring*>(lParam)->c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

bool showJavaExceptionReport(const std::wstring& trace) {
    INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kReportDialog), GetActiveWindow(),
                                     &reportProcedure, reinterpret_cast<LPARAM>(&trace));
    return answer != IDOK;
}
