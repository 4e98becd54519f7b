// The hyperlink made of a static control, on a window of the test's own
// thread: look, colours from the user's settings, click, clean-up.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>

#include "runtime/link_label.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

const wchar_t kAddress[] = L"https://www.example.org/download/";

// What the replaced opener saw, and what it answers.
struct OpenerLog {
    // recordingOpener has no parameter through which it could reach a test's own object, so the
    // log is a global that SetUp resets before each test.
    int calls = 0;
    HWND owner = nullptr;
    std::wstring address;
    // The answer recordingOpener gives, to be set before the click.
    bool succeed = true;
};
OpenerLog openerLog;

bool recordingOpener(HWND owner, const std::wstring& address) {
    ++openerLog.calls;
    openerLog.owner = owner;
    openerLog.address = address;
    return openerLog.succeed;
}

// All windows belong to the test's own thread, so SendMessageW calls their window procedures
// directly and returns when they are done. No message loop is needed, and results can be checked
// on the next line.
class LinkLabelTest : public testing::Test {
protected:
    void SetUp() override {
        openerLog = OpenerLog();
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"LinkLabelTestParent";
        windowClass.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        // The class stays registered for the life of the process, so from the second test on this
        // call fails because the name exists. The result is therefore not checked; a real failure
        // shows when the window is created.
        RegisterClassW(&windowClass);
        parent_ = CreateWindowExW(0, L"LinkLabelTestParent", L"link test", WS_OVERLAPPEDWINDOW, 50, 50,
                                  500, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // The style leaves out SS_NOTIFY on purpose of the first test, which expects attach to add
        // it. For a child window the menu argument carries the control's id.
        control_ = CreateWindowExW(0, L"STATIC", kAddress, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 400, 30, parent_,
                                   reinterpret_cast<HMENU>(205), GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control_, nullptr);
        font_ = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        // WM_SETFONT does not hand over ownership: the fixture still has to delete the font.
        SendMessageW(control_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    void TearDown() override {
        // Destroying the parent takes the control along. It comes before the font is deleted,
        // because the control uses the font until then.
        if (parent_ != nullptr) DestroyWindow(parent_);
        if (font_ != nullptr) DeleteObject(font_);
    }

    // A press and a release at a point of the control's client area.
    void click(int x, int y) {
        // Sent straight to the control, the messages do not depend on where the mouse really is.
        // The coordinates are relative to the control's client area.
        SendMessageW(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(control_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // A tooltip is a popup window and not a child, so it is looked for among the thread's windows
    // by its class and its owner; null when there is none.
    HWND tooltipOf(HWND owner) {
        for (HWND window : threadWindows(GetCurrentThreadId()))
            if (className(window) == TOOLTIPS_CLASSW && GetWindow(window, GW_OWNER) == owner) return window;
        return nullptr;
    }

    ScopedUserValue linkValue_{kLinkColorsKey, L"Anchor Color"};
    ScopedUserValue visitedValue_{kLinkColorsKey, L"Anchor Color Visited"};
    HWND parent_ = nullptr;
    HWND control_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace

TEST_F(LinkLabelTest, AttachTurnsTheStaticIntoALink) {
    LinkLabel link;
    ASSERT_TRUE(link.attach(control_));

    EXPECT_TRUE(GetWindowLongPtrW(control_, GWL_STYLE) & SS_NOTIFY);

    // The arrow is set first, so that the hand found afterwards can only come from the message.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_TRUE(SendMessageW(control_, WM_SETCURSOR, reinterpret_cast<WPARAM>(control_),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

    HWND tooltip = tooltipOf(parent_);
    ASSERT_NE(tooltip, nullptr);
    ASSERT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[256] = {};
    TTTOOLINFOW tool = {};
    // The V2 size leaves out the structure's last field, so the message also works with common
    // controls older than version 6.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tooltip copies its text into this buffer, which the caller has to provide.
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(std::wstring(text), kAddress);
    // The tool is identified by the control's window handle, not by a number.
    EXPECT_EQ(tool.uId, reinterpret_cast<UINT_PTR>(control_));

    // The control's own font, underlined.
    LOGFONTW own, underlined;
    ASSERT_EQ(GetObjectW(font_, sizeof own, &own), static_cast<int>(sizeof own));
    ASSERT_NE(link.underlinedFont(), nullptr);
    ASSERT_EQ(GetObjectW(link.underlinedFont(), sizeof underlined, &underlined), static_cast<int>(sizeof underlined));
    EXPECT_TRUE(underlined.lfUnderline);
    // The link has to make a font of its own: the one the control was given must come out without
    // an underline.
    EXPECT_FALSE(own.lfUnderline);
    EXPECT_EQ(underlined.lfHeight, own.lfHeight);
    EXPECT_EQ(std::wstring(underlined.lfFaceName), own.lfFaceName);

    // Painted in the link colour on the parent's background; the text stays the address.
    std::set<COLORREF> colors = paintedColors(control_);
    EXPECT_TRUE(colors.count(RGB(0, 0, 255)));
    EXPECT_FALSE(colors.count(RGB(255, 255, 255))) << "the background is left unpainted";
    EXPECT_EQ(windowText(control_), kAddress);
}

TEST_F(LinkLabelTest, ColoursComeFromTheUsersSettingsWhenWellFormed) {
    // Colours are three decimal numbers from 0 to 255 in a text value. Two numbers, a missing
    // third, 300 or an empty text give the defaults, blue and purple, and so does a well-formed
    // text stored as REG_BINARY. REG_EXPAND_SZ is accepted like REG_SZ.
    struct Case {
        const wchar_t* link;  // null: no value
        const wchar_t* visited;
        DWORD type;
        COLORREF expectedLink, expectedVisited;
    } cases[] = {
        {nullptr, nullptr, REG_SZ, RGB(0, 0, 255), RGB(128, 0, 128)},
        {L"255,0,0", L"0,128,0", REG_SZ, RGB(255, 0, 0), RGB(0, 128, 0)},
        {L"10,200,30", L"40,50,60", REG_EXPAND_SZ, RGB(10, 200, 30), RGB(40, 50, 60)},
        {L"255,0", L"0,128,", REG_SZ, RGB(0, 0, 255), RGB(128, 0, 128)},
        {L"300,0,0", L"", REG_SZ, RGB(0, 0, 255), RGB(128, 0, 128)},
        {L"255,0,0", L"0,128,0", REG_BINARY, RGB(0, 0, 255), RGB(128, 0, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "link " << (c.link ? c.link : L"(none)") << " type " << c.type);
        // Both values are cleared in each round, so that a null in the table really means no value
        // and not the one of the round before.
        linkValue_.remove();
        visitedValue_.remove();
        if (c.link != nullptr) {
            ASSERT_TRUE(linkValue_.setText(c.link, c.type));
        }
        if (c.visited != nullptr) {
            ASSERT_TRUE(visitedValue_.setText(c.visited, c.type));
        }

        // Each case needs a new control and a new link, since a link attaches only once.
        HWND control = CreateWindowExW(0, L"STATIC", kAddress, WS_CHILD | WS_VISIBLE, 10, 50, 400, 30, parent_,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
        LinkLabel link;
        link.openAddress = recordingOpener;
        ASSERT_TRUE(link.attach(control));
        EXPECT_EQ(link.linkColor, c.expectedLink);
        EXPECT_EQ(link.visitedColor, c.expectedVisited);
        EXPECT_TRUE(paintedColors(control).count(c.expectedLink));

        // Written out because click() sends to the fixture's control_, not to this one.
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        std::set<COLORREF> colors = paintedColors(control);
        EXPECT_TRUE(colors.count(c.expectedVisited));
        EXPECT_FALSE(colors.count(c.expectedLink));
        // The control goes before the link does at the end of the round, and it would otherwise
        // stay on the parent under the next one.
        DestroyWindow(control);
    }
    // A number in place of the text is not taken either.
    linkValue_.remove();
    // Read as a COLORREF, 0xFF would be pure red, so blue shows that the number was not used.
    ASSERT_TRUE(linkValue_.setNumber(0xFF));
    LinkLabel link;
    ASSERT_TRUE(link.attach(control_));
    EXPECT_EQ(link.linkColor, RGB(0, 0, 255));
}

TEST_F(LinkLabelTest, ClickOpensTheAddressAndMarksTheLinkVisited) {
    LinkLabel link;
    link.openAddress = recordingOpener;
    ASSERT_TRUE(link.attach(control_));

    // Released outside the link: no click.
    SendMessageW(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The point at 450 lies right of the link, whose width attach has fitted to its text.
    SendMessageW(control_, WM_LBUTTONUP, 0, MAKELPARAM(450, 5));
    EXPECT_EQ(openerLog.calls, 0);
    // A release without a press on the link is none either.
    SendMessageW(control_, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(openerLog.calls, 0);
    EXPECT_FALSE(link.visited);

    click(5, 5);
    EXPECT_EQ(openerLog.calls, 1);
    EXPECT_EQ(openerLog.address, kAddress);
    // The opener is given the parent window as owner, not the control.
    EXPECT_EQ(openerLog.owner, parent_);
    EXPECT_TRUE(link.visited);
    std::set<COLORREF> colors = paintedColors(control_);
    EXPECT_TRUE(colors.count(RGB(128, 0, 128)));
    EXPECT_FALSE(colors.count(RGB(0, 0, 255)));
}

TEST_F(LinkLabelTest, FailedOpenChangesNothing) {
    LinkLabel link;
    // The opener is still called once, but it answers false, and the link may count as visited
    // only after a true.
    openerLog.succeed = false;
    link.openAddress = recordingOpener;
    ASSERT_TRUE(link.attach(control_));
    click(5, 5);
    EXPECT_EQ(openerLog.calls, 1);
    EXPECT_FALSE(link.visited);
    EXPECT_TRUE(paintedColors(control_).count(RGB(0, 0, 255)));
}

TEST_F(LinkLabelTest, ShellFailureLeavesTheLinkUnvisitedAndSilent) {
    // The real opener with an address that names nothing.
    SetWindowTextW(control_, L"C:\\no-such-folder\\no-such-page.html");
    // openAddress is left as it is, so the click goes through the real opener.
    LinkLabel link;
    ASSERT_TRUE(link.attach(control_));
    click(5, 5);
    EXPECT_FALSE(link.visited);
    // Called directly, the opener returns false, the same answer that keeps the link unvisited in
    // the test above.
    EXPECT_FALSE(openAddressInShell(parent_, L"C:\\no-such-folder\\no-such-page.html"));
}

// The link opens what its text says through the shell, which would as gladly
// run a program: a text that is no web address opens nothing, whatever put
// it there (a message file, a patched image).
TEST_F(LinkLabelTest, OnlyAWebAddressIsOpened) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The process id in the name keeps test processes that run at the same time from using each
    // other's files.
    std::wstring base = std::wstring(folder) + L"link-open-" + std::to_wstring(GetCurrentProcessId());
    std::wstring script = base + L".cmd";
    std::wstring marker = base + L".ran";
    // The script's only effect is to create the marker file, whose existence later tells whether
    // it ran.
    std::string body = "@echo ran > \"" + std::string(marker.begin(), marker.end()) + "\"\r\n";
    HANDLE file = CreateFileW(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, body.data(), static_cast<DWORD>(body.size()), &written, nullptr);
    // The file was opened without sharing, so it must be closed before the attempts. With the
    // handle still open the script could not run at all, and the test would pass for the wrong
    // reason.
    CloseHandle(file);
    std::wstring asUrl = L"file:///" + script;
    for (wchar_t& c : asUrl)
        if (c == L'\\') c = L'/';
    for (const std::wstring& address : {script, asUrl}) {
        EXPECT_FALSE(openAddressInShell(parent_, address)) << std::string(address.begin(), address.end());
    }
    Sleep(1500);  // a program the shell started would have run by now
    EXPECT_EQ(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the script ran";
    DeleteFileW(marker.c_str());
    DeleteFileW(script.c_str());
}

TEST_F(LinkLabelTest, DisabledLinkIsGrey) {
    LinkLabel link;
    ASSERT_TRUE(link.attach(control_));
    // The state is changed after attach, so the colour has to follow the control's state when it
    // is painted, in both directions.
    EnableWindow(control_, FALSE);
    std::set<COLORREF> colors = paintedColors(control_);
    EXPECT_TRUE(colors.count(GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_FALSE(colors.count(RGB(0, 0, 255)));
    EnableWindow(control_, TRUE);
    EXPECT_TRUE(paintedColors(control_).count(RGB(0, 0, 255)));
}

TEST_F(LinkLabelTest, DestroyingTheControlReleasesFontAndTooltip) {
    LinkLabel link;
    ASSERT_TRUE(link.attach(control_));
    // Both handles are noted now, since the link no longer gives the font away once the control is
    // destroyed.
    HFONT underlined = link.underlinedFont();
    HWND tooltip = tooltipOf(parent_);
    ASSERT_NE(underlined, nullptr);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(GetObjectType(underlined), static_cast<DWORD>(OBJ_FONT));

    DestroyWindow(control_);
    control_ = nullptr;
    // GetObjectType returns 0 for a handle that is no longer a GDI object, which shows that the
    // font was deleted and not just forgotten.
    EXPECT_EQ(GetObjectType(underlined), 0u);
    EXPECT_FALSE(IsWindow(tooltip));
    EXPECT_EQ(link.underlinedFont(), nullptr);
    // The font the control was given stays its owner's.
    EXPECT_EQ(GetObjectType(font_), static_cast<DWORD>(OBJ_FONT));
}

TEST_F(LinkLabelTest, LinkGoneBeforeTheControlLetsGoOfIt) {
    {
        // The inner block ends the link's life while the control lives on. The destructor has to
        // undo the hook, or the messages below would reach an object that is gone.
        LinkLabel link;
        ASSERT_TRUE(link.attach(control_));
        ASSERT_NE(tooltipOf(parent_), nullptr);
    }
    EXPECT_EQ(tooltipOf(parent_), nullptr);
    // The control keeps working as a plain static.
    SendMessageW(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(control_, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(paintedColors(control_).empty());
}

TEST_F(LinkLabelTest, AttachesOnlyOnce) {
    LinkLabel link;
    // The refused null must not use up the link: the attach after it still succeeds.
    EXPECT_FALSE(link.attach(nullptr));
    ASSERT_TRUE(link.attach(control_));
    EXPECT_FALSE(link.attach(control_));
    ASSERT_NE(tooltipOf(parent_), nullptr);
    // One tool shows that the refused second attach left nothing behind.
    EXPECT_EQ(SendMessageW(tooltipOf(parent_), TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(LinkLabelTest, TakesTheWidthOfItsTextWithinTheParent) {
    LinkLabel link;
    ASSERT_TRUE(link.attach(control_));
    HDC dc = GetDC(control_);
    // Measured in the underlined font, because that is the one the link draws with. The old font
    // is selected back before the device context is released.
    HGDIOBJ old = SelectObject(dc, link.underlinedFont());
    SIZE extent = {};
    GetTextExtentPoint32W(dc, kAddress, lstrlenW(kAddress), &extent);
    SelectObject(dc, old);
    ReleaseDC(control_, dc);
    RECT client;
    GetClientRect(control_, &client);
    // A client area starts at 0, so its right edge is its width. The control shrinks from 400 to
    // the width of the text, while the height of 30 stays.
    EXPECT_EQ(client.right, extent.cx);
    EXPECT_EQ(client.bottom, 30);

    // Too long for the room left in the parent: it ends at the parent's edge.
    RECT parentClient;
    GetClientRect(parent_, &parentClient);
    HWND longer = CreateWindowExW(0, L"STATIC", L"https://www.example.org/a/very/long/address/that/does/not/fit/",
                                  WS_CHILD | WS_VISIBLE, parentClient.right - 100, 60, 50, 20, parent_, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SendMessageW(longer, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    LinkLabel second;
    ASSERT_TRUE(second.attach(longer));
    GetClientRect(longer, &client);
    // The control starts 100 before the parent's right edge and was made 50 wide. It grows towards
    // its text but stops at the 100 that are left.
    EXPECT_EQ(client.right, 100);
}
