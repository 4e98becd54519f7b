#include "messages/messages.h"

#include "platform/console_output.h"
#include "platform/trace.h"

namespace {
// The text last loaded: the one a message box about to be shown is made of.
unsigned lastTextId = 0;
MessageSink messageSink = nullptr;

void show(HWND owner, const std::wstring& text, UINT icon) {
    // A console launcher never waits for a person: a script or a build job
    // would hang on a box that nobody sees.
    bool console = isConsoleImage();
    if (isTracing())
        trace({L"message ", decimalText(static_cast<int32_t>(lastTextId)).c_str(),
               messageSink != nullptr ? L" written to the event log"
               : console              ? L" written to standard error"
                                      : L" shown"});
    if (messageSink != nullptr) {
        messageSink(text);
        return;
    }
    if (!console) {
        MessageBoxW(owner, text.c_str(), nullptr, icon);
        return;
    }
    // A line of its own, so that the prompt does not run into it.
    writeStandardError(text);
    if (text.empty() || text.back() != L'\n') writeStandardError(L"\r\n");
}
}  // namespace

void sendMessagesTo(MessageSink sink) { messageSink = sink; }

std::wstring loadText(unsigned id) {
    // With a zero buffer size LoadStringW hands out a pointer into the
    // resource itself, so texts of any length come back whole.
    lastTextId = id;
    const wchar_t* text = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

void showError(HWND owner, const std::wstring& text) { show(owner, text, MB_ICONERROR); }

void showInformation(HWND owner, const std::wstring& text) { show(owner, text, MB_ICONINFORMATION); }

void showError(HWND owner, unsigned id) { showError(owner, loadText(id)); }

void showFormattedError(HWND owner, const std::wstring& format, const std::vector<MessageArgument>& arguments) {
    showError(owner, formatMessage(format, arguments));
}

void showWindowsError(HWND owner, unsigned descriptionId, unsigned long errorCode) {
    showFormattedError(owner, loadText(kWindowsError),
                       {loadText(descriptionId), static_cast<long>(errorCode)});
}
