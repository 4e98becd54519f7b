/*
 * Finds the visible top-level windows of given processes, describes a window as a JSON record and
 * carries out an answer on it. Texts and icons are fetched with messages that have a time limit,
 * so a window that does not respond delays the probe but does not block it for good. The three
 * answer functions share one syntax: isValidAnswer checks a whole A>B chain, answerCanBeGiven
 * tells whether a click would find its control ready, and applyAnswer performs a single step.
 * Apart from select, the steps are posted, so applyAnswer returns before the window has reacted.
 */
#include "windows_of_process.h"

#include <cwchar>

#include "folder_browser.h"
#include "json_line.h"

namespace {

// A 32-bit program under qemu on a busy machine can take seconds to answer.
const UINT kMessageTimeoutMs = 10000;

// Passed through EnumWindows as its LPARAM. The id list is borrowed and must outlive the
// enumeration.
struct WindowSearch {
    const std::vector<DWORD>* processIds;
    std::vector<HWND> found;
};

BOOL CALLBACK collectTopLevel(HWND window, LPARAM context) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    for (DWORD wanted : *search->processIds) {
        if (pid == wanted && IsWindowVisible(window)) search->found.push_back(window);
    }
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

// EnumChildWindows also descends into children of children, so nested controls land in the same
// flat list.
BOOL CALLBACK collectChild(HWND window, LPARAM context) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// WM_GETTEXT is marshalled across processes; GetWindowTextW would only give
// the stored caption, which edit controls do not keep.
std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length)) {
        // WM_GETTEXT counts the terminator in the buffer size: a text of 5 characters needs 6.
        std::wstring text(length + 1, L'\0');
        DWORD_PTR copied = 0;
        if (SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                                SMTO_ABORTIFHUNG, kMessageTimeoutMs, &copied)) {
            // The text may change between the two messages. Taking the smaller count drops the
            // terminator and never leaves the string longer than the measured length.
            text.resize(copied < length ? copied : length);
            return text;
        }
    }
    // Reached when either message fails or times out. For another process's window GetWindowTextW
    // sends no message, so it cannot hang here; it gives at most 2047 characters.
    wchar_t buffer[2048];
    int n = GetWindowTextW(window, buffer, 2048);
    return std::wstring(buffer, n > 0 ? n : 0);
}

std::wstring className(HWND window) {
    wchar_t buffer[256];
    int n = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, n > 0 ? n : 0);
}

DWORD style(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// Icon handles mean nothing in another process; that one is set is enough.
bool showsIcon(HWND control) {
    if (_wcsicmp(className(control).c_str(), L"Static") != 0) return false;
    // The static type is a number within the mask, not a set of flags: SS_CENTER (1) and SS_RIGHT
    // (2) share bits with SS_ICON (3), so a plain bit test would match them too.
    if ((style(control) & SS_TYPEMASK) != SS_ICON) return false;
    // Stays zero if the message times out, and the control then counts as having no icon.
    DWORD_PTR icon = 0;
    SendMessageTimeoutW(control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &icon);
    return icon != 0;
}

// An image static's text is the image's resource reference, not a text.
bool isImageStatic(HWND control) {
    if (_wcsicmp(className(control).c_str(), L"Static") != 0) return false;
    DWORD type = style(control) & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE;
}

std::string describeControl(HWND control) {
    JsonLine record;
    // The id is cut to 16 bits, so a static with id -1 is reported as 65535. Image statics get an
    // empty text but keep their place in the list.
    record.field("class", className(control))
        .field("id", static_cast<std::uint64_t>(GetDlgCtrlID(control) & 0xFFFF))
        .field("text", isImageStatic(control) ? std::wstring() : windowText(control))
        .field("style", static_cast<std::uint64_t>(style(control)))
        .field("enabled", IsWindowEnabled(control) != FALSE)
        .field("visible", IsWindowVisible(control) != FALSE)
        .field("icon", showsIcon(control));
    return record.object();
}

bool parseNumber(const std::wstring& text, unsigned long& value) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    // Base 0 takes the base from the prefix: "16" and "0x10" both give 16, but "010" gives 8. The
    // end check refuses trailing characters such as "12a".
    value = std::wcstoul(text.c_str(), &end, 0);
    return end != nullptr && *end == L'\0';
}

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    // compare clamps the length, so a text shorter than the prefix simply does not match.
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

void pressEscape(HWND window) {
    // The dialog's own message loop turns the key into IDCANCEL; it must
    // arrive at the control that has the focus, as a real key would.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    HWND target = window;
    // The focus may lie in another window of the same thread; the key then goes to the given
    // window instead.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus != nullptr &&
        (info.hwndFocus == window || IsChild(window, info.hwndFocus)))
        target = info.hwndFocus;
    // Posted, because a dialog loop translates only keys it takes from its queue; a sent message
    // would go straight to the control's window procedure.
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

}  // namespace

std::vector<HWND> visibleTopLevelWindows(const std::vector<DWORD>& processIds) {
    WindowSearch search{&processIds, {}};
    // EnumWindows returns only after the last callback, so the search can live on the stack.
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string describeWindow(HWND window, DWORD processId) {
    std::vector<HWND> children;
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&children));
    std::string controls = "[";
    for (size_t i = 0; i < children.size(); ++i) {
        if (i > 0) controls += ',';
        controls += describeControl(children[i]);
    }
    controls += "]";

    // Zeroed so that a window destroyed in the meantime is reported with zero position and size.
    RECT rect = {};
    GetWindowRect(window, &rect);
    JsonLine record;
    // Numbers are written unsigned, so a left edge of -8 goes out as 4294967288; the reader must
    // turn x and y back into signed 32-bit values.
    record.field("event", "window")
        .field("pid", static_cast<std::uint64_t>(processId))
        .field("handle", static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(window)))
        .field("owner", static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(GetWindow(window, GW_OWNER))))
        .field("caption", windowText(window))
        .field("class", className(window))
        .field("style", static_cast<std::uint64_t>(style(window)))
        .field("exStyle", static_cast<std::uint64_t>(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE))))
        .field("classStyle", static_cast<std::uint64_t>(GetClassLongW(window, GCL_STYLE)))
        .field("x", static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect.left)))
        .field("y", static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect.top)))
        .field("width", static_cast<std::uint64_t>(rect.right - rect.left))
        .field("height", static_cast<std::uint64_t>(rect.bottom - rect.top))
        .raw("controls", controls);
    return record.object();
}

bool isValidAnswer(const std::wstring& answer) {
    // Splits at the first '>' and recurses on the rest, so "click:1>escape>close" is checked as
    // three steps. An empty step matches no form, which refuses "close>".
    size_t then = answer.find(L'>');
    if (then != std::wstring::npos)
        return isValidAnswer(answer.substr(0, then)) && isValidAnswer(answer.substr(then + 1));
    unsigned long id = 0;
    if (startsWith(answer, L"click:")) return parseNumber(answer.substr(6), id);
    // The prefix has 7 characters, so at least one must follow it. Whether the folder exists is
    // not checked here.
    if (startsWith(answer, L"select:")) return answer.size() > 7;
    return answer == L"close" || answer == L"sysclose" || answer == L"escape" || answer == L"wait";
}

bool answerCanBeGiven(HWND window, const std::wstring& answer) {
    unsigned long id = 0;
    // Only a click depends on a control being ready; other answers can be given at once.
    if (!startsWith(answer, L"click:") || !parseNumber(answer.substr(6), id)) return true;
    HWND button = GetDlgItem(window, static_cast<int>(id));
    return button != nullptr && IsWindowEnabled(button) && IsWindowVisible(button);
}

// Expects one step that isValidAnswer has accepted, with no '>' left in it; the result of
// parseNumber is therefore not checked again. True means the step was handed over, not that the
// window acted on it.
bool applyAnswer(HWND window, const std::wstring& answer, std::wstring& error) {
    if (startsWith(answer, L"click:")) {
        unsigned long id = 0;
        parseNumber(answer.substr(6), id);
        HWND button = GetDlgItem(window, static_cast<int>(id));
        if (button == nullptr) {
            error = L"no control with this id";
            return false;
        }
        if (!IsWindowEnabled(button) || !IsWindowVisible(button)) {
            error = L"control is disabled or hidden";
            return false;
        }
        // Posted, not sent: the click may open a modal loop that only ends
        // when the probe answers the next window.
        PostMessageW(button, BM_CLICK, 0, 0);
    } else if (startsWith(answer, L"select:")) {
        // Unlike the posted steps, this one waits for the browser to handle the selection, up to a
        // time limit.
        return pickFolderInBrowser(window, answer.substr(7), error);
    } else if (answer == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (answer == L"sysclose") {
        // Takes the route of the system menu's Close command, whereas WM_CLOSE above skips
        // WM_SYSCOMMAND handling in the window.
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (answer == L"escape") {
        pressEscape(window);
    }
    // "wait" matches no branch and arrives here, succeeding without touching the window.
    return true;
}
