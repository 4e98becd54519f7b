#include "messages/message_format.h"

#include <cstdint>

std::wstring decimalText(int32_t value) {
    // Built by hand: the wide printf family differs between C runtimes in how
    // it reads "%s", so none of it is used for messages.
    // The magnitude in 32 unsigned bits holds even -2147483648, and keeps the
    // 32-bit image free of the library's 64-bit division routines.
    bool negative = value < 0;
    uint32_t v = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::wstring digits;
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + v % 10));
        v /= 10;
    } while (v != 0);
    if (negative) digits.insert(digits.begin(), L'-');
    return digits;
}

std::wstring formatMessage(const std::wstring& format, const std::vector<MessageArgument>& arguments) {
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        wchar_t c = format[i];
        if (c != L'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        wchar_t conversion = format[i + 1];
        if (conversion == L'%') {
            out += L'%';
            ++i;
        } else if (conversion == L's' || conversion == L'd') {
            ++i;
            if (next < arguments.size()) {
                const MessageArgument& a = arguments[next++];
                out += a.isNumber ? decimalText(static_cast<int32_t>(a.number)) : a.text;
            }
        } else {
            out += c;
        }
    }
    return out;
}
