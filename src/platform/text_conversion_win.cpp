/*
 * Converts by asking for the size first and then filling a string of just that size; a failed
 * conversion gives an empty text, as an empty input does.
 */
#include "platform/text_conversion.h"

#include <windows.h>

std::string toCodePage(const std::wstring& text, unsigned codePage) {
    if (text.empty()) return std::string();
    // The length is passed explicitly, so no terminating zero is counted and zeros inside the text
    // survive. The size is in bytes: a lone U+00E9 needs 2 in UTF-8.
    int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], size,
                        nullptr, nullptr);
    return out;
}

std::wstring fromCodePage(const std::string& text, unsigned codePage) {
    if (text.empty()) return std::wstring();
    int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], size);
    return out;
}

// Resolved at the time of the call, so threads with different locales can get different bytes for
// one text.
std::string toThreadCodePage(const std::wstring& text) { return toCodePage(text, CP_THREAD_ACP); }
