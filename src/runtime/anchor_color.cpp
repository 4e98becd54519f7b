/*
 * Turns text such as "0,0,255" into a colour: parseAnchorColor() splits at the first two commas
 * and parsePart() reads each piece.
 */
#include "runtime/anchor_color.h"

namespace {
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// One colour part between `begin` and `end`: digits with optional blanks
// around them, at most 255.
bool parsePart(const std::wstring& text, size_t begin, size_t end, uint8_t& value) {
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (begin == end) return false;
    unsigned number = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        number = number * 10 + static_cast<unsigned>(text[i] - L'0');
        if (number > 255) return false;  // also stops any overflow
    }
    value = static_cast<uint8_t>(number);
    return true;
}
}  // namespace

bool parseAnchorColor(const std::wstring& text, RgbColor& color) {
    size_t first = text.find(L',');
    if (first == std::wstring::npos) return false;
    size_t second = text.find(L',', first + 1);
    if (second == std::wstring::npos) return false;
    // Filled first, so that a bad blue after a good red does not leave a half-changed colour.
    RgbColor parsed;
    // The last part runs to the end of the text, so in "1,2,3,4" it is "3,4" and fails on the
    // comma.
    if (!parsePart(text, 0, first, parsed.red) || !parsePart(text, first + 1, second, parsed.green) ||
        !parsePart(text, second + 1, text.size(), parsed.blue))
        return false;
    color = parsed;
    return true;
}
