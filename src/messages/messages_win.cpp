#include "messages/messages.h"

std::wstring loadText(unsigned id) {
    // With a zero buffer size LoadStringW hands out a pointer into the
    // resource itself, so texts of any length come back whole.
    const wchar_t* text = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

void showError(HWND owner, const std::wstring& text) {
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
