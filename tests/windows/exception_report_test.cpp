// Dialog 231 driven as a user would: the answers, the trace text, where it
// appears and how its controls follow the window when it is resized.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "vm/exception_report.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// The lines end in CR LF because a multi-line edit control breaks its text there.
const wchar_t kTrace[] =
    L"java.lang.IllegalStateException: kaputt\r\n\tat com.example.App.main(App.java:7)\r\n";

// The exact title picks the report out of the other windows, so a changed title leaves runModal
// with nothing to match.
bool isReport(HWND window) { return windowText(window) == L"Java Fehler"; }

// `stop` keeps its false default when the report never returns an answer, so the tests check
// `seen` before they trust it.
struct ReportRun : ModalRun {
    bool stop = false;
};

// Shows the report on this thread; `script` runs on a second thread once it is visible.
ReportRun runReport(const std::wstring& trace, const std::function<void(HWND)>& script) {
    ReportRun run;
    // The lambda sets run.stop while runModal is still running. Assigning through the base
    // reference then overwrites only the ModalRun part, so that answer survives.
    static_cast<ModalRun&>(run) = runModal(isReport, [&] { run.stop = showJavaExceptionReport(trace); }, script);
    return run;
}

// Works in the dialog's client coordinates, so the result does not depend on where the dialog
// stands on the screen. Passing 2 points converts both corners of the RECT in one call.
RECT clientRectOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Finds the grip by class and style rather than by an id. The class is tested first because the
// low style bits mean something different for each window class. Gives nullptr when there is no
// grip.
HWND sizeGripOf(HWND dialog) {
    for (HWND child : children(dialog))
        if (lstrcmpiW(className(child).c_str(), L"ScrollBar") == 0 &&
            (GetWindowLongW(child, GWL_STYLE) & SBS_SIZEGRIP) != 0)
            return child;
    return nullptr;
}

}  // namespace

TEST(ExceptionReport, IgnoreContinuesEverythingElseStops) {
    struct Case {
        const char* name;
        std::function<void(HWND)> answer;
        bool stop;
    } cases[] = {
        {"Ignorieren", [](HWND w) { PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, false},
        {"Stop", [](HWND w) { PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }, true},
        {"close box", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
        {"Escape",
         [](HWND w) {
             // The keys are posted, not sent, because the dialog's message loop turns Escape into
             // IDCANCEL and a sent message would bypass that loop. The lParam holds repeat count 1
             // and scan code 1; the two top bits of the second mark a key that was down and is now
             // released.
             HWND edit = GetDlgItem(w, 208);
             PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
             PostMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0010001);
         },
         true},
    };
    for (const Case& c : cases) {
        ReportRun run = runReport(kTrace, c.answer);
        ASSERT_TRUE(run.seen) << c.name;
        EXPECT_TRUE(run.closedByTest) << c.name << " did not end the dialog";
        EXPECT_EQ(run.stop, c.stop) << c.name;
    }
}

// No other command ends it: a stray command (here the edit's notification)
// leaves the report open.
TEST(ExceptionReport, OtherCommandsDoNotEndIt) {
    bool stillOpen = false;
    ReportRun run = runReport(kTrace, [&](HWND w) {
        // SendMessageW returns only after the dialog has handled the command, so both stray
        // commands are done before the wait starts. The pause gives a wrongly ended dialog time to
        // disappear.
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(208, EN_SETFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(w, 208)));
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(209, BN_CLICKED), 0);
        Sleep(100);
        stillOpen = IsWindowVisible(w) != FALSE;
        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(run.stop);
}

// The trace stands whole in a read-only, multi-line edit with a vertical
// scroll bar; it can be selected but not changed.
TEST(ExceptionReport, ShowsTheTraceReadOnlyAndSelectable) {
    std::wstring longTrace = L"java.lang.RuntimeException: tief\r\n";
    // 200 frames overflow the visible lines, yet the text stays at 8724 characters (34 for the
    // head, 8690 for the frames), which fits the 16384 buffer with its terminator.
    for (int i = 0; i < 200; ++i) longTrace += L"\tat com.example.Deep.level" + std::to_wstring(i) + L"(Deep.java:1)\r\n";
    std::wstring shown, afterTyping;
    LONG_PTR style = 0, exStyle = 0;
    DWORD selectionEnd = 0;
    int scrollMax = 0;
    ReportRun run = runReport(longTrace, [&](HWND w) {
        HWND edit = GetDlgItem(w, 208);
        wchar_t whole[16384] = {};
        GetWindowTextW(edit, whole, 16384);
        shown = whole;
        style = GetWindowLongPtrW(edit, GWL_STYLE);
        exStyle = GetWindowLongPtrW(edit, GWL_EXSTYLE);
        // 0 and -1 select the whole text, so the end read back must equal the length of the trace.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&selectionEnd));
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE;
        GetScrollInfo(edit, SB_VERT, &info);
        scrollMax = info.nMax;
        // Everything is still selected here, so an edit that accepted typing would replace the
        // entire trace with one "x".
        SendMessageW(edit, WM_CHAR, L'x', 0);
        GetWindowTextW(edit, whole, 16384);
        afterTyping = whole;
        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(shown, longTrace);
    EXPECT_EQ(afterTyping, longTrace) << "the trace could be changed";
    EXPECT_NE(style & ES_READONLY, 0);
    EXPECT_NE(style & ES_MULTILINE, 0);
    EXPECT_NE(style & WS_VSCROLL, 0);
    // The dialog manager draws an edit's border as a sunken client edge.
    EXPECT_TRUE((style & WS_BORDER) != 0 || (exStyle & WS_EX_CLIENTEDGE) != 0);
    EXPECT_EQ(selectionEnd, longTrace.size());
    EXPECT_GT(scrollMax, 0) << "a long trace scrolls";
}

// The dialog can only grow; each control keeps its anchors, and the size
// grip stays in the lower right corner.
TEST(ExceptionReport, ResizesByItsAnchorsAndNeverBelowItsFirstSize) {
    RECT before[10] = {}, after[10] = {};
    // before, after and rules are all indexed in this order; a control added or moved here needs
    // the same change in rules.
    const int ids[] = {209, 204, 210, 208, 211, 212, IDOK, IDCANCEL};
    RECT window = {}, clientBefore = {}, clientAfter = {}, gripAfter = {};
    POINT minimum = {};
    bool gripBefore = false;
    ReportRun run = runReport(kTrace, [&](HWND w) {
        GetWindowRect(w, &window);
        GetClientRect(w, &clientBefore);
        for (int i = 0; i < 8; ++i) before[i] = clientRectOf(w, GetDlgItem(w, ids[i]));
        gripBefore = sizeGripOf(w) != nullptr;
        MINMAXINFO limits = {};
        SendMessageW(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        minimum = limits.ptMinTrackSize;
        // The frame keeps its thickness, so adding 120 and 90 to the outer size adds the same to
        // the client area. The call returns after the size messages are handled, so the positions
        // can be read straight away.
        SetWindowPos(w, nullptr, 0, 0, window.right - window.left + 120, window.bottom - window.top + 90,
                     SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(w, &clientAfter);
        for (int i = 0; i < 8; ++i) after[i] = clientRectOf(w, GetDlgItem(w, ids[i]));
        // Without a grip the rectangle stays zero and the corner checks at the end fail.
        if (HWND grip = sizeGripOf(w)) gripAfter = clientRectOf(w, grip);
        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(minimum.x, window.right - window.left);
    EXPECT_EQ(minimum.y, window.bottom - window.top);
    ASSERT_TRUE(gripBefore);

    int dx = clientAfter.right - clientBefore.right, dy = clientAfter.bottom - clientBefore.bottom;
    ASSERT_EQ(dx, 120);
    ASSERT_EQ(dy, 90);
    // Grow shifts only the right or bottom edge, move shifts both edges of that axis. With dx 120,
    // a control from 10 to 300 ends at 10 to 420 when it grows and at 130 to 420 when it moves.
    enum { kGrowX = 1, kGrowY = 2, kMoveX = 4, kMoveY = 8 };
    const unsigned rules[] = {kGrowX | kGrowY, 0, kGrowX, kGrowX | kGrowY, kGrowX | kMoveY, kGrowX | kMoveY,
                              kMoveX | kMoveY, kMoveX | kMoveY};
    for (int i = 0; i < 8; ++i) {
        const RECT& b = before[i];
        const RECT& a = after[i];
        SCOPED_TRACE(testing::Message() << "control " << ids[i]);
        EXPECT_EQ(a.left, b.left + ((rules[i] & kMoveX) ? dx : 0));
        EXPECT_EQ(a.top, b.top + ((rules[i] & kMoveY) ? dy : 0));
        EXPECT_EQ(a.right, b.right + ((rules[i] & (kMoveX | kGrowX)) ? dx : 0));
        EXPECT_EQ(a.bottom, b.bottom + ((rules[i] & (kMoveY | kGrowY)) ? dy : 0));
    }
    EXPECT_EQ(gripAfter.right, clientAfter.right);
    EXPECT_EQ(gripAfter.bottom, clientAfter.bottom);
}

// Over the active window when there is one, else in the middle of the work area.
TEST(ExceptionReport, CentresOverTheActiveWindow) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ExceptionReportTestOwner";
    RegisterClassW(&windowClass);
    HWND owner = CreateWindowExW(0, L"ExceptionReportTestOwner", L"owner", WS_OVERLAPPEDWINDOW, 60, 80, 700, 500,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    // Activation belongs to the calling thread, which is also the one that runReport shows the
    // dialog on.
    SetActiveWindow(owner);
    RECT ownerRect = {}, placed = {};
    GetWindowRect(owner, &ownerRect);
    HWND ownerSeen = nullptr;
    ReportRun run = runReport(kTrace, [&](HWND w) {
        GetWindowRect(w, &placed);
        ownerSeen = GetWindow(w, GW_OWNER);
        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // Destroyed before the checks, since a failed ASSERT or a skip leaves the test at once.
    DestroyWindow(owner);
    ASSERT_TRUE(run.seen);
    if (ownerSeen != owner) GTEST_SKIP() << "this desktop did not make the owner the active window";
    // One pixel is allowed for integer halving: a 301 wide dialog over an owner from 60 to 760 may
    // span 259 to 560, giving centres 409 and 410.
    EXPECT_NEAR((placed.left + placed.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
    EXPECT_NEAR((placed.top + placed.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
}
