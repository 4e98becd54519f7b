#include "settings/profile_text_scan.h"

#include <cstdint>

namespace {
constexpr wchar_t kAnyOrNone = 0;
// A line feed: every reader ends a line there, and no name spans lines.
constexpr wchar_t kLineEnd = 1;

bool printableAscii(unsigned value) { return value >= 0x20 && value <= 0x7E; }

unsigned lowerAscii(unsigned value) { return value >= 'A' && value <= 'Z' ? value - 'A' + 'a' : value; }
}  // namespace

ProfileTextScan::ProfileTextScan(const unsigned char* bytes, std::size_t size) {
    // Without a byte order mark the text is read as ANSI or UTF-8, where an
    // ASCII character is a byte of its own and every character beyond ASCII
    // has its first byte above 0x7F; the byte after such a byte may be the
    // second half of a double-byte character, so it counts as unknown. A
    // system that guesses UTF-16 instead sees only characters beyond ASCII
    // when no byte is 0; with a 0 byte the file is not judged.
    const bool wide = size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
    const bool bigEndian = wide && bytes[0] == 0xFE;
    bool afterHigh = false;
    for (std::size_t i = wide ? 2 : 0; i < size; i += wide ? 2 : 1) {
        unsigned unit = !wide           ? bytes[i]
                        : i + 1 == size ? 0x80u  // a last odd byte
                        : bigEndian     ? bytes[i] << 8 | bytes[i + 1]
                                        : bytes[i] | bytes[i + 1] << 8;
        if (!wide && unit == 0) {
            symbols.clear();
            return;
        }
        symbols += afterHigh || !(printableAscii(unit) || unit == '\n') ? kAnyOrNone
                   : unit == '\n'                                        ? kLineEnd
                                                                         : wchar_t(lowerAscii(unit));
        afterHigh = !wide && unit > 0x7F;
    }
    isJudged = true;
}

bool ProfileTextScan::mayHold(const std::wstring& name) const {
    if (!isJudged) return true;
    std::size_t first = 0, end = name.size();
    while (first < end && unsigned(name[first]) <= 0x20) ++first;
    while (end > first && unsigned(name[end - 1]) <= 0x20) --end;
    std::size_t length = end - first;
    if (length == 0 || length > 31) return true;

    // Bit p+1 of match[c]: the name's character p is c. A text of only
    // characters beyond ASCII could fold into a name made of the few ASCII
    // letters that such characters fold to (i, k, s); such a name always
    // could be held.
    std::uint32_t match[128] = {};
    bool hasOtherCharacter = false;
    for (std::size_t p = 0; p < length; ++p) {
        unsigned c = unsigned(name[first + p]);
        if (!printableAscii(c)) return true;
        unsigned lower = lowerAscii(c);
        match[lower] |= std::uint32_t(1) << (p + 1);
        if (lower != 'i' && lower != 'k' && lower != 's') hasOtherCharacter = true;
    }
    if (!hasOtherCharacter) return true;

    // Bit p of `reached`: the name's first p characters end at the symbol
    // just taken, for some start (bit 0: the empty start, always). An
    // unknown character may stand for the next one or for none.
    const std::uint32_t whole = std::uint32_t(1) << length;
    std::uint32_t reached = 1;
    for (wchar_t symbol : symbols) {
        if (symbol == kAnyOrNone) reached |= reached << 1;
        else if (symbol == kLineEnd) reached = 0;
        else reached = (reached << 1) & match[symbol];
        reached |= 1;
        if (reached & whole) return true;
    }
    return false;
}
