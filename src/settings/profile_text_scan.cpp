#include "settings/profile_text_scan.h"

#include <algorithm>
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
    bool afterHigh = false, carriageReturn = false;
    for (std::size_t i = wide ? 2 : 0; i < size; i += wide ? 2 : 1) {
        unsigned unit = !wide           ? bytes[i]
                        : i + 1 == size ? 0x80u  // a last odd byte
                        : bigEndian     ? bytes[i] << 8 | bytes[i + 1]
                                        : bytes[i] | bytes[i + 1] << 8;
        if (!wide && unit == 0) {
            symbols.clear();
            return;
        }
        // Every reader ends a line at a line feed and drops the blanks
        // before it, a carriage return among them.
        if (carriageReturn && unit != '\n') symbols += kAnyOrNone;
        carriageReturn = unit == '\r' && !afterHigh;
        if (!carriageReturn)
            symbols += afterHigh || !(printableAscii(unit) || unit == '\n') ? kAnyOrNone
                       : unit == '\n'                                        ? kLineEnd
                                                                             : wchar_t(unit);
        afterHigh = !wide && unit > 0x7F;
    }
    if (carriageReturn) symbols += kAnyOrNone;
    isJudged = true;
    isPlain = !wide && symbols.find(kAnyOrNone) == std::wstring::npos;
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
        else reached = (reached << 1) & match[lowerAscii(unsigned(symbol))];
        reached |= 1;
        if (reached & whole) return true;
    }
    return false;
}

namespace {
bool plainName(const std::wstring& name) {
    if (name.empty() || name.front() == L' ' || name.back() == L' ') return false;
    for (wchar_t c : name)
        if (!printableAscii(unsigned(c))) return false;
    return true;
}

bool sameName(const wchar_t* first, const wchar_t* end, const std::wstring& name) {
    if (std::size_t(end - first) != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lowerAscii(unsigned(first[i])) != lowerAscii(unsigned(name[i]))) return false;
    return true;
}
}  // namespace

bool ProfileTextScan::knownValue(const std::wstring& section, const std::wstring& key, std::wstring& value) const {
    if (!isPlain || !plainName(section) || !plainName(key)) return false;
    const wchar_t* const text = symbols.data();
    const wchar_t* const textEnd = text + symbols.size();
    int heads = 0;
    bool inSection = false, keyFound = false;
    std::wstring found;
    for (const wchar_t* line = text; line < textEnd;) {
        const wchar_t* end = std::find(line, textEnd, kLineEnd);
        const wchar_t* first = line;
        line = end + (end < textEnd);
        const bool blankAtEnds = first < end && (*first == L' ' || end[-1] == L' ');
        while (first < end && *first == L' ') ++first;
        if (first == end) continue;
        if (*first == L'[') {
            // A head: "[" name "]" alone on its line. Anything else the
            // system might read as a head of its own making.
            const wchar_t* name = first + 1;
            if (blankAtEnds || end[-1] != L']' || std::find(name, end - 1, L'[') != end - 1 ||
                std::find(name, end - 1, L']') != end - 1 || (name < end - 1 && (*name == L' ' || end[-2] == L' ')))
                return false;
            inSection = sameName(name, end - 1, section);
            heads += inSection;
            continue;
        }
        if (!inSection) continue;
        const wchar_t* equals = std::find(first, end, L'=');
        const wchar_t* nameEnd = equals;
        while (nameEnd > first && nameEnd[-1] == L' ') --nameEnd;
        if (!sameName(first, nameEnd, key)) continue;
        const wchar_t* valueStart = equals + (equals < end);
        while (valueStart < end && *valueStart == L' ') ++valueStart;
        if (keyFound || blankAtEnds || equals == end || std::find(valueStart, end, L'"') != end ||
            std::find(valueStart, end, L'\'') != end)
            return false;
        keyFound = true;
        found.assign(valueStart, end);
    }
    if (heads > 1) return false;
    value = found;
    return true;
}
