#include "runtime/link_label.h"

#include <commctrl.h>
#include <shellapi.h>

#include "platform/system_entry_point_win.h"
#include "runtime/anchor_color.h"
#include "runtime/download_address.h"
#include "runtime/registry_text.h"

namespace {
const wchar_t kColorsKey[] = L"Software\\Microsoft\\Internet Explorer\\Settings";
constexpr UINT_PTR kSubclassId = 1;

// The common controls are bound when the first link is made: most starts
// never show one.
struct CommonControls {
    decltype(&SetWindowSubclass) setSubclass;
    decltype(&RemoveWindowSubclass) removeSubclass;
    decltype(&DefSubclassProc) defaultProcedure;
    decltype(&InitCommonControlsEx) initialise;
};
CommonControls commonControls;

bool bindCommonControls() {
    if (commonControls.defaultProcedure != nullptr) return true;
    const wchar_t* library = L"comctl32.dll";
    commonControls.setSubclass = systemFunction<decltype(&SetWindowSubclass)>(library, "SetWindowSubclass");
    commonControls.removeSubclass = systemFunction<decltype(&RemoveWindowSubclass)>(library, "RemoveWindowSubclass");
    commonControls.initialise = systemFunction<decltype(&InitCommonControlsEx)>(library, "InitCommonControlsEx");
    // Stored last: once it is set, the others are too.
    decltype(&DefSubclassProc) defaultProcedure = systemFunction<decltype(&DefSubclassProc)>(library, "DefSubclassProc");
    if (commonControls.setSubclass == nullptr || commonControls.removeSubclass == nullptr ||
        commonControls.initialise == nullptr)
        return false;
    commonControls.defaultProcedure = defaultProcedure;
    return defaultProcedure != nullptr;
}

std::wstring windowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::wstring();
    // One unit more than the length, because GetWindowTextW also writes a terminator.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, &text[0], length + 1);
    // The reported length may exceed the real one, so the number copied decides.
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

// The user's colour from a value of the key, or `color` unchanged.
void readAnchorColor(HKEY key, const wchar_t* valueName, COLORREF& color) {
    std::wstring text;
    RgbColor rgb;
    if (readRegistryText(key, valueName, text) && parseAnchorColor(text, rgb))
        color = RGB(rgb.red, rgb.green, rgb.blue);
}

// WM_GETFONT yields null for a control that was never given a font. The handle belongs to the
// control's side or is a stock object, so callers must not delete it.
HFONT controlFont(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}
}  // namespace

LinkLabel::LinkLabel() : openAddress(openAddressInShell) {}

// Without this the subclass would keep a pointer to a destroyed object.
LinkLabel::~LinkLabel() { detach(); }

// False for a null control, for a link that is already attached and when the common controls
// cannot be bound. A missing tooltip, colour or font does not make it fail.
bool LinkLabel::attach(HWND control) {
    if (control == nullptr || control_ != nullptr || !bindCommonControls()) return false;
    // The object's address is the subclass's reference data, so a LinkLabel must stay where it is
    // while attached.
    if (!commonControls.setSubclass(control, subclassProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    control_ = control;

    // Without SS_NOTIFY a static is transparent to the mouse.
    SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | SS_NOTIFY);
    // A shared system cursor, which must not be destroyed. If it is null, WM_SETCURSOR is left to
    // the control.
    hand_ = LoadCursorW(nullptr, IDC_HAND);

    std::wstring address = windowText(control);
    HWND parent = GetParent(control);
    // Registers the tooltip window class, which has to exist before the window is created.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES};
    commonControls.initialise(&classes);
    // TTS_NOPREFIX keeps an ampersand in the address from being taken as a prefix. TTS_ALWAYSTIP
    // shows the tip even when the owner window is inactive.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (tooltip_ != nullptr) {
        TTTOOLINFOW tool = {};
        // The older, smaller layout: accepted by every version of the control.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // The tool is named by its window handle, and the tooltip watches that window's mouse
        // messages itself, so handle() need not relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = parent;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = &address[0];
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // If the key or a value is missing or malformed, the colours keep the values they already
    // have.
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kColorsKey, 0, KEY_QUERY_VALUE, key.receive()) == ERROR_SUCCESS) {
        readAnchorColor(key.get(), L"Anchor Color", linkColor);
        readAnchorColor(key.get(), L"Anchor Color Visited", visitedColor);
    }

    LOGFONTW look;
    // On failure font_ stays empty, and measuring and painting use the control's own font.
    if (GetObjectW(controlFont(control), sizeof(look), &look) == sizeof(look)) {
        look.lfUnderline = TRUE;
        font_.reset(CreateFontIndirectW(&look));
    }
    // Has to follow the font, since the width is measured with it.
    fitToText();
    InvalidateRect(control, nullptr, TRUE);
    return true;
}

void LinkLabel::fitToText() {
    // The link is as wide as its underlined text: the whole address shows,
    // and a click beside it opens nothing. It stays inside its parent.
    std::wstring text = windowText(control_);
    HDC dc = GetDC(control_);
    if (dc == nullptr) return;
    HGDIOBJ oldFont = SelectObject(dc, font_ ? font_.get() : controlFont(control_));
    SIZE extent = {};
    BOOL measured = GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The font must be out of the device context before the context is released.
    SelectObject(dc, oldFont);
    ReleaseDC(control_, dc);
    if (!measured || extent.cx <= 0) return;

    RECT bounds;
    GetWindowRect(control_, &bounds);
    HWND parent = GetParent(control_);
    // Screen to parent coordinates, so that the left edge can be compared with the parent's client
    // area. A link at 20 with 300 wide text in a 250 wide parent becomes 230 wide.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    LONG width = extent.cx;
    RECT parentClient;
    if (parent != nullptr && GetClientRect(parent, &parentClient) && bounds.left + width > parentClient.right)
        width = parentClient.right - bounds.left;
    // A control that starts at or beyond the parent's right edge keeps its size.
    if (width <= 0) return;
    SetWindowPos(control_, nullptr, 0, 0, width, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reached from WM_NCDESTROY and from the destructor. Whichever comes first clears control_, and
// the later call returns at once.
void LinkLabel::detach() {
    if (control_ == nullptr) return;
    commonControls.removeSubclass(control_, subclassProcedure, kSubclassId);
    if (tooltip_ != nullptr) DestroyWindow(tooltip_);
    tooltip_ = nullptr;
    control_ = nullptr;
    font_.reset();
    pressed_ = false;
}

LRESULT CALLBACK LinkLabel::subclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR, DWORD_PTR self) {
    LinkLabel* link = reinterpret_cast<LinkLabel*>(self);
    if (message == WM_NCDESTROY) {
        // The font and the tooltip go with the control.
        link->detach();
        // Uses the parameter because detach() has cleared control_. The control's own procedure
        // still needs this last message.
        return commonControls.defaultProcedure(control, message, wParam, lParam);
    }
    bool handled = false;
    LRESULT result = link->handle(message, wParam, lParam, handled);
    return handled ? result : commonControls.defaultProcedure(control, message, wParam, lParam);
}

LRESULT LinkLabel::handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Cases that return have dealt with the message. Those that break reach the end, where it is
    // passed on.
    handled = true;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(control_, &ps);
            if (dc != nullptr) paint(dc);
            EndPaint(control_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return TRUE;  // painted together with the text
        case WM_ENABLE:
            // paint() greys a disabled link, so a change of state needs a repaint.
            InvalidateRect(control_, nullptr, TRUE);
            return 0;
        case WM_SETCURSOR:
            if (hand_ == nullptr) break;
            SetCursor(hand_);
            return TRUE;
        case WM_LBUTTONDOWN:
            pressed_ = true;
            // With the capture, the release arrives here even when the mouse has left the link.
            SetCapture(control_);
            return 0;
        case WM_LBUTTONUP: {
            // Copied and cleared first, because ReleaseCapture() sends WM_CAPTURECHANGED, which
            // resets pressed_ before the test below.
            bool wasPressed = pressed_;
            pressed_ = false;
            if (GetCapture() == control_) ReleaseCapture();
            RECT client;
            // The coordinates are signed: during capture a release left of the link gives a
            // negative x.
            POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Only a press and release both on the link count as a click.
            if (wasPressed && GetClientRect(control_, &client) && PtInRect(&client, at)) click();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture, so a later release must not count as a click.
            pressed_ = false;
            break;
    }
    handled = false;
    return 0;
}

void LinkLabel::paint(HDC dc) {
    RECT client;
    GetClientRect(control_, &client);
    // The parent's background for statics, as the plain control would use.
    HWND parent = GetParent(control_);
    // Asked before the text colour and mode are set, because the parent may change both in this
    // context. The brush is not ours to delete, nor is the system one below.
    HBRUSH background = parent == nullptr ? nullptr
                        : reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                                reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(control_)));
    if (background == nullptr) background = GetSysColorBrush(COLOR_3DFACE);
    FillRect(dc, &client, background);

    std::wstring text = windowText(control_);
    HGDIOBJ oldFont = SelectObject(dc, font_ ? font_.get() : controlFont(control_));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // Disabled outranks visited, and visited outranks the normal colour.
    COLORREF color = !IsWindowEnabled(control_) ? GetSysColor(COLOR_GRAYTEXT) : visited ? visitedColor : linkColor;
    COLORREF oldColor = SetTextColor(dc, color);

    UINT format = DT_NOPREFIX | DT_SINGLELINE;
    LONG_PTR align = GetWindowLongPtrW(control_, GWL_STYLE) & SS_TYPEMASK;
    if (align == SS_CENTER)
        format |= DT_CENTER;
    else if (align == SS_RIGHT)
        format |= DT_RIGHT;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);

    // The context may be the sender's, as with WM_PRINTCLIENT, and a font still selected into it
    // could not be deleted.
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void LinkLabel::click() {
    std::wstring address = windowText(control_);
    if (address.empty() || openAddress == nullptr) return;
    if (!openAddress(GetParent(control_), address)) return;  // nothing to report
    visited = true;
    // The control may have been destroyed while the opener ran, in which case detach() has cleared
    // control_.
    if (control_ != nullptr) InvalidateRect(control_, nullptr, TRUE);
}

bool openAddressInShell(HWND owner, const std::wstring& address) {
    // The shell would as gladly run a program or open a file: whatever put
    // the address in the link (a setting, a message file, a patched image),
    // only a web address is opened.
    if (!isDownloadAddress(address)) return false;
    auto shellExecute = systemFunction<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (shellExecute == nullptr) return false;
    HINSTANCE result = shellExecute(owner, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
