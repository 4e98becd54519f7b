#pragma once
// Text conversions of the stand-in runtime. Java strings are UTF-16; JNI
// hands names and string bytes over as modified UTF-8; the record is UTF-8.
#include <string>

// Standard UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16(const std::u16string& text);

// Modified UTF-8 as JNI defines it: NUL as C0 80, supplementary characters as
// two encoded surrogates.
std::string modifiedUtf8FromUtf16(const std::u16string& text);

// Reads standard and modified UTF-8 alike; a malformed byte becomes U+FFFD.
std::u16string utf16FromUtf8(const std::string& bytes);

// The record's escaping: every byte below 0x20, 0x7F, '%' and every byte that
// is not part of a well-formed UTF-8 sequence is written as %XX (upper-case
// hex). Everything else, backslashes included, stands as it is.
std::string escapeForRecord(const std::string& bytes);

// Values of standin.ini: \n, \r, \t and \\ stand for themselves.
std::u16string unescapeIniText(const std::u16string& text);

// Signed decimal or 0x-prefixed hexadecimal number; `fallback` when empty or
// malformed.
long long parseNumber(const std::u16string& text, long long fallback);

std::string decimalText(long long value);
std::string hexText(unsigned long long value);
