#pragma once
// A small, stable hash of a text, for names derived from long paths: the
// same text gives the same hash in every process and every build.
#include <cstdint>
#include <string>

// 32-bit FNV-1a over the text's 16-bit code units, low byte first (UTF-16LE
// where wide strings are UTF-16).
std::uint32_t textHash(const std::wstring& text);

// Writes the value as 8 upper-case hexadecimal digits to `digits`.
void putHexDigits(std::uint32_t value, wchar_t* digits);
