/*
 * Converts between wide strings and UTF-16 code units, choosing the way at compile time by the
 * size of wchar_t. Where both units have the same size they are copied one by one, so even
 * unpaired surrogates pass unchanged. Otherwise surrogate pairs are built or joined, and each
 * replaced value still yields one character.
 */
#include "vm/utf16_units.h"

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
}  // namespace

std::u16string utf16FromWide(const std::wstring& text) {
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        return std::u16string(text.begin(), text.end());
    } else {
        std::u16string units;
        units.reserve(text.size());
        for (wchar_t w : text) {
            // Where wchar_t is signed, a negative value becomes a number above 0x10FFFF here and
            // is replaced as well.
            char32_t c = static_cast<char32_t>(w);
            if (c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c)) c = kReplacement;
            if (c < 0x10000) {
                units.push_back(static_cast<char16_t>(c));
            } else {
                // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
                // 0x200, give 0xDE00.
                c -= 0x10000;
                units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            }
        }
        return units;
    }
}

std::wstring wideFromUtf16(const char16_t* units, std::size_t count) {
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        return std::wstring(units, units + count);
    } else {
        std::wstring text;
        text.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            char32_t c = units[i];
            // The bounds test must come before the read of the next unit; a high surrogate at the
            // very end falls to the replacement branch.
            if (isHighSurrogate(c) && i + 1 < count && isLowSurrogate(units[i + 1])) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
                ++i;
            } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
                c = kReplacement;
            }
            text.push_back(static_cast<wchar_t>(c));
        }
        return text;
    }
}
