#include "vm/memory_options.h"

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isPercentSuffix(wchar_t c) { return c == L'P' || c == L'p' || c == L'T' || c == L't'; }

bool hasMemoryOptionName(const std::wstring& token) {
    return token.compare(0, 4, L"-Xms") == 0 || token.compare(0, 4, L"-Xmx") == 0 ||
           token.compare(0, 4, L"-Xss") == 0;
}

// The suffix written right behind the percentage, as in -Xmx25P:256:768;
// 0 when the token is not written that way.
wchar_t suffixBehindPercentage(const std::wstring& token) {
    size_t i = 4;
    while (i < token.size() && isDigit(token[i])) ++i;
    if (i == 4 || i + 1 >= token.size()) return 0;
    return isPercentSuffix(token[i]) && token[i + 1] == L':' ? token[i] : 0;
}

wchar_t percentSuffix(const std::wstring& token) {
    if (!token.empty() && isPercentSuffix(token.back())) return token.back();
    return suffixBehindPercentage(token);
}

std::wstring unsignedDecimal(uint32_t value) {
    wchar_t digits[12];
    size_t n = 0;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::wstring text;
    while (n > 0) text += digits[--n];
    return text;
}

uint32_t numberAt(const NumberList& list, size_t index) {
    return index < list.numbers.size() ? list.numbers[index] : 0;
}

// Megabytes in kilobytes; beyond 32 bits the largest 32-bit size, never a
// wrapped one.
uint32_t kilobytesOf(uint32_t megabytes) {
    uint64_t kilobytes = static_cast<uint64_t>(megabytes) * 1024;
    return kilobytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kilobytes);
}

}  // namespace

NumberList parseNumberList(const std::wstring& text) {
    NumberList list;
    list.start = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]) || text[i] == L':') {
            list.start = i;
            break;
        }
    }
    if (list.start == text.size()) return list;

    // The last character is the suffix or unit unless it is a digit.
    size_t end = isDigit(text.back()) ? text.size() : text.size() - 1;
    uint64_t current = 0;
    for (size_t i = list.start; i < end; ++i) {
        wchar_t c = text[i];
        if (isDigit(c)) {
            current = current * 10 + static_cast<uint64_t>(c - L'0');
            if (current > UINT32_MAX) {
                list.overflowed = true;
                current &= UINT32_MAX;  // the 32-bit value, as the digits wrap it
            }
        } else if (c == L':') {
            list.numbers.push_back(static_cast<uint32_t>(current));
            current = 0;
        }
    }
    list.numbers.push_back(static_cast<uint32_t>(current));
    return list;
}

bool isPercentMemoryOption(const std::wstring& token) {
    return token.size() > 4 && hasMemoryOptionName(token) && percentSuffix(token) != 0;
}

void applyMemoryPercentage(std::wstring& token, const MemoryFigures& memory) {
    NumberList list = parseNumberList(token);
    double fraction = numberAt(list, 0) / 100.0;
    uint32_t maximumK = kilobytesOf(numberAt(list, 2));
    uint32_t minimumK = kilobytesOf(numberAt(list, 1));

    wchar_t suffix = percentSuffix(token);
    uint64_t base = suffix == L'T' || suffix == L't' ? memory.availableVirtual : memory.totalPhysical;
    // Kilobytes fit in 54 bits: a signed conversion is exact and needs no helper.
    double sizeK = static_cast<double>(static_cast<int64_t>(base >> 10)) * fraction;
    // Truncated toward zero; a product beyond 32 bits stays at the largest
    // 32-bit size instead of an undefined conversion.
    uint32_t size = sizeK >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(sizeK);

    if (maximumK != 0 && size > maximumK) size = maximumK;
    if (size < minimumK) size = minimumK;
    token.replace(list.start, std::wstring::npos, unsignedDecimal(size) + L"K");
}

uint32_t readThreadStackSize(const std::wstring& token) {
    std::wstring value = token.size() > 4 ? token.substr(4) : std::wstring();
    if (value.empty() || !isDigit(value[0])) return 0;
    NumberList list = parseNumberList(value);
    if (list.numbers.size() != 1 || list.overflowed) return 0;

    uint64_t factor = 1;
    switch (value.back()) {
        case L'G': case L'g': factor = 1ull << 30; break;
        case L'M': case L'm': factor = 1ull << 20; break;
        case L'K': case L'k': factor = 1ull << 10; break;
        default: break;
    }
    uint64_t size = static_cast<uint64_t>(list.numbers[0]) * factor;
    // A size beyond 32 bits would wrap into a tiny stack: use the default.
    return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}
