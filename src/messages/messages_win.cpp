#include "messages/messages.h"

#include "platform/trace.h"

namespace {
// The text last loaded: the one a message box about to be shown is made of.
unsigned lastTextId = 0;
}  // namespace

std::wstring loadText(unsigned id) {
    // With a zero buffer size LoadStringW hands out a pointer into the
    // resource itself, so texts of any length come back whole.
    lastTextId = id;
    const wchar_t* text = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

void showError(HWND owner, const std::wstring& text) {
    if (isTracing()) trace({L"message ", decimalText(static_cast<int32_t>(lastTextId)).c_str(), L" shown"});
    MessageBoxW(owner, text.c_str(), nullptr, MB_ICONERROR);
}

void showError(HWND owner, unsigned id) { showError(owner, loadText(id)); }

void showFormattedError(HWND owner, const std::wstring& format, const std::vector<MessageArgument>& arguments) {
    showError(owner, formatMessage(format, arguments));
}

void showWindowsError(HWND owner, unsigned descriptionId, unsigned long errorCode) {
    showFormattedError(owner, loadText(kWindowsError),
                       {loadText(descriptionId), static_cast<long>(errorCode)});
}
