// The number lists of memory options: any text parses within its bounds, a
// percentage always becomes "<name><digits>K" inside the minimum and the
// maximum, and a stack size never wraps.
#include <cstring>
#include <string>

#include "fuzz_text.h"
#include "vm/memory_options.h"

namespace {
// Tests ASCII digits only, so a wide digit of another script counts as ordinary text in the checks
// below.
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Has no overflow check of its own: the caller first proves at most ten digits, and 9999999999
// fits 64 bits easily.
uint64_t decimalValue(const std::wstring& digits) {
    uint64_t value = 0;
    for (wchar_t c : digits) value = value * 10 + static_cast<uint64_t>(c - L'0');
    return value;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first 16 bytes are the machine, the rest the option text.
    MemoryFigures memory;
    // A shorter input keeps the default figures and is used whole as option text.
    if (size >= 16) {
        std::memcpy(&memory.totalPhysical, data, 8);
        std::memcpy(&memory.availableVirtual, data + 8, 8);
        data += 16;
        size -= 16;
    }
    std::wstring text = wideTextOf(data, size);

    NumberList list = parseNumberList(text);
    FUZZ_CHECK(list.start <= text.size());
    for (size_t i = 0; i < list.start; ++i) FUZZ_CHECK(!isDigit(text[i]) && text[i] != L':');
    if (list.start == text.size()) {
        FUZZ_CHECK(list.numbers.empty());
    } else {
        FUZZ_CHECK(isDigit(text[list.start]) || text[list.start] == L':');
        // A final character that is not a digit is left out of the count, so a colon there
        // announces no further number: "1:2:" has one counted colon and two numbers, and ":" alone
        // has none and one number.
        size_t end = isDigit(text.back()) ? text.size() : text.size() - 1;
        size_t colons = 0;
        for (size_t i = list.start; i < end; ++i) colons += text[i] == L':';
        FUZZ_CHECK(list.numbers.size() == colons + 1);
    }

    for (const wchar_t* name : {L"-Xmx", L"-Xms", L"-Xss"}) {
        std::wstring token = name + text;
        if (!isPercentMemoryOption(token)) continue;
        NumberList numbers = parseNumberList(token);
        // Bounds beyond 32 bits stay at the largest 32-bit size.
        uint64_t minimumK = numbers.numbers.size() > 1 ? numbers.numbers[1] * 1024ull : 0;
        uint64_t maximumK = numbers.numbers.size() > 2 ? numbers.numbers[2] * 1024ull : 0;
        // The product is formed in 64 bits so that it can pass the limit: 4194304 * 1024 is
        // 4294967296, one too many, and becomes 4294967295.
        if (minimumK > UINT32_MAX) minimumK = UINT32_MAX;
        if (maximumK > UINT32_MAX) maximumK = UINT32_MAX;
        // Taken before the call below, which rewrites the token in place.
        std::wstring prefix = token.substr(0, numbers.start);
        applyMemoryPercentage(token, memory);
        FUZZ_CHECK(token.compare(0, prefix.size(), prefix) == 0 && token.back() == L'K');
        std::wstring digits = token.substr(prefix.size(), token.size() - prefix.size() - 1);
        // Ten digits are enough for the largest 32-bit size, 4294967295.
        FUZZ_CHECK(!digits.empty() && digits.size() <= 10);
        for (wchar_t c : digits) FUZZ_CHECK(isDigit(c));
        uint64_t sizeK = decimalValue(digits);
        FUZZ_CHECK(sizeK <= UINT32_MAX);
        FUZZ_CHECK(sizeK >= minimumK);
        // A maximum of 0 or a missing one sets no limit, and where the minimum is above the
        // maximum only the minimum has to hold.
        if (maximumK != 0 && minimumK <= maximumK) FUZZ_CHECK(sizeK <= maximumK);
    }

    std::wstring stack = L"-Xss" + text;
    uint32_t bytes = readThreadStackSize(stack);
    // Zero is accepted for any text, so only a size that was really read is checked against it.
    if (bytes != 0) {
        FUZZ_CHECK(isDigit(text[0]));
        // Exactly the number times its unit: nothing wrapped.
        NumberList value = parseNumberList(text);
        FUZZ_CHECK(value.numbers.size() == 1 && !value.overflowed);
        wchar_t unit = text.back();
        uint64_t factor = (unit == L'G' || unit == L'g') ? 1ull << 30
                          : (unit == L'M' || unit == L'm') ? 1ull << 20
                          : (unit == L'K' || unit == L'k') ? 1ull << 10
                                                           : 1;
        // Multiplied in 64 bits, so a wrapped result shows: "5g" is 5368709120, which 32 bits
        // would cut to 1073741824.
        FUZZ_CHECK(static_cast<uint64_t>(value.numbers[0]) * factor == bytes);
    }
    return 0;
}
