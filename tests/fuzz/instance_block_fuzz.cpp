// The first instance reads any block a peer may leave without reading past
// it, and what it reads, written again, reads back the same. The input is
// also taken as an argument list (split at '\n') that a second start writes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "launcher/instance_block.h"
#include "vm/utf16_units.h"

namespace {

// A heap block of exactly the shared size, so a read past it is caught.
std::unique_ptr<unsigned char[]> blockOf(const uint8_t* data, size_t size) {
    std::unique_ptr<unsigned char[]> block(new unsigned char[kInstanceBlockBytes]());
    if (size > 0) std::memcpy(block.get(), data, size < kInstanceBlockBytes ? size : kInstanceBlockBytes);
    return block;
}

void checkReadList(const std::vector<std::wstring>& list) {
    size_t units = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        FUZZ_CHECK(list[i].find(L'\0') == std::wstring::npos);
        // Only the first string can be empty: a later empty one would be a double zero.
        if (i > 0) FUZZ_CHECK(!list[i].empty());
        units += utf16FromWide(list[i]).size() + 1;
    }
    FUZZ_CHECK(units <= (kArgumentScanLastOffset - kArgumentAreaOffset) / 2 + 1);
}

void checkWrittenReadsBack(const std::vector<std::wstring>& list) {
    auto block = blockOf(nullptr, 0);
    bool fits = argumentListBytes(list) <= kArgumentAreaBytes;
    FUZZ_CHECK(writeArgumentArea(list, block.get() + kArgumentAreaOffset) == fits);
    if (!fits) return;
    for (size_t i = kArgumentAreaOffset + argumentListBytes(list); i < kInstanceBlockBytes; ++i)
        FUZZ_CHECK(block[i] == 0);
    // Everything up to the first empty argument after the first one arrives.
    std::vector<std::wstring> expected;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0 && list[i].empty()) break;
        expected.push_back(list[i]);
    }
    if (expected.empty()) expected.push_back(std::wstring());
    std::vector<std::wstring> read = readArgumentList(block.get());
    // Wide text that UTF-16 cannot carry arrives as U+FFFD; compare in UTF-16.
    FUZZ_CHECK(read.size() == expected.size());
    for (size_t i = 0; i < read.size(); ++i) FUZZ_CHECK(utf16FromWide(read[i]) == utf16FromWide(expected[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto block = blockOf(data, size);
    std::vector<std::wstring> read = readArgumentList(block.get());
    checkReadList(read);
    checkWrittenReadsBack(read);

    std::wstring text = wideTextOf(data, size);
    std::vector<std::wstring> arguments;
    size_t start = 0;
    for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    arguments.push_back(text.substr(start));
    for (std::wstring& argument : arguments)
        argument.erase(std::remove(argument.begin(), argument.end(), L'\0'), argument.end());
    checkWrittenReadsBack(arguments);
    return 0;
}
