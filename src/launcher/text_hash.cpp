/*
 * Mixes a text into 32 bits byte by byte and spells such a value in hexadecimal.
 */
#include "launcher/text_hash.h"

std::uint32_t textHash(const std::wstring& text) {
    std::uint32_t hash = 2166136261u;
    for (wchar_t unit : text) {
        hash = (hash ^ (unit & 0xFFu)) * 16777619u;
        hash = (hash ^ ((unit >> 8) & 0xFFu)) * 16777619u;
    }
    return hash;
}

void putHexDigits(std::uint32_t value, wchar_t* digits) {
    // Filled from the right, as the low four bits are the last digit: 0x1A gives 0000001A. No
    // terminating zero is written.
    for (int i = 7; i >= 0; --i, value >>= 4) digits[i] = L"0123456789ABCDEF"[value & 0xF];
}
