/*
 * Shows a stack trace in a resizable modal dialog and turns the button pressed into a yes or no.
 * On opening, the procedure records the window size and each control's rectangle in a ReportLayout
 * kept in DWLP_USER; later size messages place the controls from that record. The record lives
 * from WM_INITDIALOG to WM_NCDESTROY, and messages outside that span find a null pointer.
 */
#include "vm/exception_report.h"

#include <windows.h>

#include "platform/anchored_layout.h"
#include "platform/window_centring.h"

namespace {

constexpr int kReportDialog = 231;
constexpr int kTraceEdit = 208;

struct AnchoredControl {
    int id;
    unsigned anchor;
};

// The dialog's resizing rules; the size grip, made at run time, comes last.
constexpr AnchoredControl kAnchoredControls[] = {
    {209, kGrowsInWidth | kGrowsInHeight},  // group box
    {204, kAnchorStays},                    // icon
    {210, kGrowsInWidth},                   // heading
    {kTraceEdit, kGrowsInWidth | kGrowsInHeight},
    {211, kGrowsInWidth | kMovesDown},      // what the buttons do
    {212, kGrowsInWidth | kMovesDown},      // warning
    {IDOK, kMovesRight | kMovesDown},
    {IDCANCEL, kMovesRight | kMovesDown},
};
constexpr int kControlCount = sizeof kAnchoredControls / sizeof kAnchoredControls[0];

// What the dialog recorded when it opened, kept in DWLP_USER.
struct ReportLayout {
    SIZE minimumWindow;
    SIZE initialClient;
    // One slot more than the table has rows: the last holds the size grip, which has no dialog id
    // there.
    HWND controls[kControlCount + 1];
    ScreenRect initial[kControlCount + 1];
};

ScreenRect clientRectOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // GetWindowRect answers in screen coordinates, but child windows are placed in their parent's
    // client coordinates. The two points are the rectangle's opposite corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return ScreenRect{r.left, r.top, r.right, r.bottom};
}

HWND createSizeGrip(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    int width = GetSystemMetrics(SM_CXVSCROLL), height = GetSystemMetrics(SM_CYHSCROLL);
    return CreateWindowExW(0, L"SCROLLBAR", nullptr,
                           WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                           client.right - width, client.bottom - height, width, height, dialog, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void recordLayout(HWND dialog, ReportLayout& layout) {
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // The size at opening becomes the smallest the user can drag to, so controls are not squeezed
    // below their designed size.
    layout.minimumWindow = SIZE{window.right - window.left, window.bottom - window.top};
    layout.initialClient = SIZE{client.right, client.bottom};
    for (int i = 0; i < kControlCount; ++i) layout.controls[i] = GetDlgItem(dialog, kAnchoredControls[i].id);
    layout.controls[kControlCount] = createSizeGrip(dialog);
    for (int i = 0; i <= kControlCount; ++i)
        if (layout.controls[i] != nullptr) layout.initial[i] = clientRectOf(dialog, layout.controls[i]);
}

void applyLayout(HWND dialog, const ReportLayout& layout, int clientWidth, int clientHeight) {
    // Growth is measured from the opening size, not from the previous one, so repeated resizing
    // adds up no errors. A client area that went from 400 x 300 to 500 x 340 gives 100 and 40.
    int grownX = clientWidth - layout.initialClient.cx, grownY = clientHeight - layout.initialClient.cy;
    HDWP positions = BeginDeferWindowPos(kControlCount + 1);
    for (int i = 0; i <= kControlCount && positions != nullptr; ++i) {
        if (layout.controls[i] == nullptr) continue;
        unsigned anchor = i < kControlCount ? kAnchoredControls[i].anchor : kMovesRight | kMovesDown;
        ScreenRect placed = anchoredPlacement(layout.initial[i], anchor, grownX, grownY);
        // Each call may return a different handle, which the next one must use. Null means the
        // batch is lost: the loop ends and EndDeferWindowPos is not called.
        positions = DeferWindowPos(positions, layout.controls[i], nullptr, placed.left, placed.top, placed.width(),
                                   placed.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (positions != nullptr) EndDeferWindowPos(positions);
    // The group box's frame is drawn by the dialog's background: repaint it whole.
    InvalidateRect(dialog, nullptr, TRUE);
}

INT_PTR CALLBACK reportProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ReportLayout* layout = reinterpret_cast<ReportLayout*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        // Points to the caller's string, which stays valid because DialogBoxParamW returns only
        // after the dialog has closed.
        const std::wstring* trace = reinterpret_cast<const std::wstring*>(lParam);
        SetDlgItemTextW(dialog, kTraceEdit, trace->c_str());
        SendDlgItemMessageW(dialog, kTraceEdit, EM_SETREADONLY, TRUE, 0);
        centreWindow(dialog);
        layout = new ReportLayout();
        recordLayout(dialog, *layout);
        // Stored only once the record is filled, so a WM_SIZE handled earlier cannot place
        // controls from empty rectangles.
        SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(layout));
        return TRUE;
    }
    case WM_GETMINMAXINFO:
        // Sent before WM_INITDIALOG too, when nothing is recorded yet.
        if (layout != nullptr) {
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize =
                POINT{layout->minimumWindow.cx, layout->minimumWindow.cy};
            return TRUE;
        }
        break;
    case WM_SIZE:
        // A minimized window reports no useful client size, so the controls keep their places
        // until it is restored.
        if (layout != nullptr && wParam != SIZE_MINIMIZED) applyLayout(dialog, *layout, LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_COMMAND:
        // Escape and the close box arrive as IDCANCEL, the Stop answer.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    // The last message a window gets, so nothing needs the layout afterwards. It is null if
    // WM_INITDIALOG never ran, and deleting null does nothing.
    case WM_NCDESTROY:
        delete layout;
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        break;
    }
    // FALSE leaves the message to the dialog manager's default handling.
    return FALSE;
}

}  // namespace

bool showJavaExceptionReport(const std::wstring& trace) {
    INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kReportDialog), GetActiveWindow(),
                                     &reportProcedure, reinterpret_cast<LPARAM>(&trace));
    // DialogBoxParamW gives -1 or 0 on failure, which differs from IDOK and so counts as Stop,
    // like IDCANCEL.
    return answer != IDOK;
}
