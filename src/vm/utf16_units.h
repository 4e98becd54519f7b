#pragma once
// Java strings are UTF-16 code units. On Windows a wide string already is
// that; elsewhere it holds whole code points (UTF-32), which these helpers
// encode and decode so the JNI code reads the same on every platform.
#include <cstddef>
#include <string>

// Code points that UTF-16 cannot carry (lone surrogates in UTF-32, values
// past U+10FFFF) become U+FFFD.
std::u16string utf16FromWide(const std::wstring& text);
// Unpaired surrogates become U+FFFD where wide strings are UTF-32.
std::wstring wideFromUtf16(const char16_t* units, std::size_t count);
