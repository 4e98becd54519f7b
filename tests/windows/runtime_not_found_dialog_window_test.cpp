// Dialog 201 as a window among others: where it appears, how its link looks
// with the user's colours, and the shell's folder browser behind Browse.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>

#include "messages/messages.h"
#include "runtime/runtime_not_found_dialog.h"
#include "runtime_dialog_driver.h"
#include "window_test_support.h"

using namespace window_test;

namespace {
const wchar_t kMessage[] = L"Bitte eine JRE installieren:";
const std::wstring kAddress = L"https://www.java.com/de/download/";
}  // namespace

namespace {
// Asks for the nearest monitor, so a window that lies wholly off every screen still gets a work
// area instead of a null monitor.
RECT workAreaOf(HWND window) {
    MONITORINFO info = {};
    // GetMonitorInfoW fails unless the size is filled in first, and rcWork would then stay all
    // zero.
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// A plain top-level window to own the dialog.
HWND createOwner(int x, int y, int width, int height, int show) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RuntimeDialogTestOwner";
    // Each call registers the class again. From the second call on this fails because the name is
    // taken, and the window is made from the first registration, so the result isn't looked at.
    RegisterClassW(&windowClass);
    HWND owner = CreateWindowExW(0, L"RuntimeDialogTestOwner", L"owner", WS_OVERLAPPEDWINDOW, x, y, width, height,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The window is created without WS_VISIBLE, so with SW_HIDE it exists but has never been
    // shown.
    if (show != SW_HIDE) ShowWindow(owner, show);
    return owner;
}

// Integer division drops a half pixel, so two rectangles that share a centre can differ by 1 here;
// the comparisons in the test allow for that.
int centreX(const RECT& r) { return (r.left + r.right) / 2; }
int centreY(const RECT& r) { return (r.top + r.bottom) / 2; }
}  // namespace

TEST(RuntimeNotFoundDialogWindow, CentresOverAVisibleOwnerElseOverTheWorkArea) {
    struct Case {
        const char* name;
        int x, y, width, height, show;
        bool overOwner;
    } cases[] = {
        {"no owner", 0, 0, 0, 0, SW_HIDE, false},
        {"visible owner", 100, 120, 600, 400, SW_SHOWNORMAL, true},
        {"hidden owner", 100, 120, 600, 400, SW_HIDE, false},
        {"minimised owner", 100, 120, 600, 400, SW_SHOWMINNOACTIVE, false},
        {"owner beyond the bottom-right corner", 1100, 900, 600, 400, SW_SHOWNORMAL, true},
    };
    for (const Case& c : cases) {
        HWND owner = c.width > 0 ? createOwner(c.x, c.y, c.width, c.height, c.show) : nullptr;
        RECT ownerRect = {};
        if (owner != nullptr) GetWindowRect(owner, &ownerRect);
        RuntimeNotFoundDialog dialog(kMessage, kAddress, 0);
        RECT placed = {}, area = {};
        HWND ownerSeen = nullptr;
        DialogRun run = runDialog(dialog, owner, [&](HWND w) {
            GetWindowRect(w, &placed);
            area = workAreaOf(w);
            ownerSeen = GetWindow(w, GW_OWNER);
            press(w, IDCANCEL);
        });
        if (owner != nullptr) DestroyWindow(owner);
        ASSERT_TRUE(run.seen) << c.name;
        EXPECT_EQ(ownerSeen, owner) << c.name;
        EXPECT_GE(placed.left, area.left) << c.name;
        EXPECT_GE(placed.top, area.top) << c.name;
        EXPECT_LE(placed.right, area.right) << c.name;
        EXPECT_LE(placed.bottom, area.bottom) << c.name;
        RECT over = c.overOwner ? ownerRect : area;
        bool fitsOver = over.left >= area.left && over.top >= area.top && over.right <= area.right &&
                        over.bottom <= area.bottom;
        if (fitsOver) {
            EXPECT_NEAR(centreX(placed), centreX(over), 1) << c.name;
            EXPECT_NEAR(centreY(placed), centreY(over), 1) << c.name;
        } else {
            // Pushed into the corner of the work area nearest to the owner.
            EXPECT_EQ(placed.right, area.right) << c.name;
            EXPECT_EQ(placed.bottom, area.bottom) << c.name;
        }
    }
}

TEST(RuntimeNotFoundDialogWindow, TheDownloadLinkUsesTheUsersLinkColour) {
    ScopedUserValue linkColor(kLinkColorsKey, L"Anchor Color");
    ASSERT_TRUE(linkColor.setText(L"255,0,0"));
    const std::wstring address = L"https://example.org/a-longer-address-than-the-template-holds/";
    RuntimeNotFoundDialog dialog(kMessage, address, 0);
    std::set<COLORREF> colors;
    std::wstring tooltipText;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
        HWND link = GetDlgItem(w, 205);
        colors = paintedColors(link);
        for (HWND window : threadWindows(GetWindowThreadProcessId(w, nullptr))) {
            if (className(window) != TOOLTIPS_CLASSW || GetWindow(window, GW_OWNER) != w) continue;
            wchar_t text[256] = {};
            TTTOOLINFOW tool = {};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.lpszText = text;
            if (SendMessageW(window, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) &&
                tool.uId == reinterpret_cast<UINT_PTR>(link))
                tooltipText = text;
        }
        press(w, IDCANCEL);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(colors.count(RGB(255, 0, 0)));
    EXPECT_FALSE(colors.count(RGB(0, 0, 255)));
    EXPECT_EQ(dialog.link.linkColor, RGB(255, 0, 0));
    EXPECT_EQ(tooltipText, address);
}

TEST(RuntimeNotFoundDialogWindow, BrowsesWithTheShellsFolderBrowser) {
    // The default picker: the shell's browser, owned by the dialog, titled
    // with string 214 and without a button for new folders.
    RuntimeNotFoundDialog dialog(kMessage, kAddress, 0);
    std::wstring title = loadText(kBrowseForRuntimeTitle);
    ASSERT_FALSE(title.empty());
    HWND browser = nullptr, browserOwner = nullptr, window = nullptr;
    int visibleButtons = 0;
    std::wstring shownAfterCancel, shownAfterPick;
    bool okAfterCancel = true, okAfterPick = true;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
        window = w;
        DWORD thread = GetWindowThreadProcessId(w, nullptr);
        auto isBrowser = [&](HWND candidate) { return candidate != w && hasChildWithText(candidate, title); };

        PostMessageW(w, WM_COMMAND, MAKEWPARAM(202, BN_CLICKED), 0);
        browser = waitForDialog(thread, isBrowser, 60000);
        if (browser == nullptr) return;
        browserOwner = GetWindow(browser, GW_OWNER);
        for (HWND child : children(browser))
            if (className(child) == L"Button" && IsWindowVisible(child)) ++visibleButtons;
        PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        waitUntilGone(browser);
        shownAfterCancel = shownFolder(w);
        okAfterCancel = okEnabled(w);

        // OK in the browser takes the folder it starts on (no runtime
        // there), and it arrives as the browser gives it.
        PostMessageW(w, WM_COMMAND, MAKEWPARAM(202, BN_CLICKED), 0);
        HWND second = waitForDialog(thread, isBrowser, 60000);
        if (second == nullptr) return;
        PostMessageW(second, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        waitUntilGone(second);
        shownAfterPick = shownFolder(w);
        okAfterPick = okEnabled(w);
        press(w, IDCANCEL);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(run.closedByTest);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browserOwner, window);
    EXPECT_EQ(visibleButtons, 2) << "OK and Cancel only";
    EXPECT_EQ(shownAfterCancel, L"");
    EXPECT_FALSE(okAfterCancel);
    ASSERT_FALSE(shownAfterPick.empty());
    DWORD attributes = GetFileAttributesW(shownAfterPick.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(shownAfterPick.back(), L'\\');
    EXPECT_EQ(dialog.chosenFolder, shownAfterPick + L"\\");
    EXPECT_FALSE(okAfterPick);
    EXPECT_EQ(dialog.chosenVmLibrary, L"");
    EXPECT_EQ(run.result, IDCANCEL);
}
