#pragma once
// printf-style formatting of the string-table texts: "%s" takes a wide text,
// "%d" a signed 32-bit number, "%%" is a percent sign. Arguments are taken in
// order; a conversion without an argument left is dropped.
#include <cstdint>
#include <string>
#include <vector>

struct MessageArgument {
    MessageArgument(const std::wstring& t) : isNumber(false), text(t), number(0) {}
    MessageArgument(const wchar_t* t) : isNumber(false), text(t ? t : L""), number(0) {}
    MessageArgument(long n) : isNumber(true), number(n) {}
    MessageArgument(int n) : isNumber(true), number(n) {}
    MessageArgument(unsigned long n) : isNumber(true), number(static_cast<long>(n)) {}
    bool isNumber;
    std::wstring text;
    long number;
};

std::wstring formatMessage(const std::wstring& format, const std::vector<MessageArgument>& arguments);

// A signed number in decimal, without the C runtime's formatting.
std::wstring decimalText(int32_t value);
