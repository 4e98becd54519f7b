// Any bytes as a settings file: every run of printable ASCII that the file
// holds within a line, read as a name, could be held; with a byte order
// mark the same holds for the UTF-16 text. A value the bytes alone tell is
// text of the file.
#include <string>

#include "fuzz_text.h"
#include "settings/profile_text_scan.h"

namespace {
bool printable(unsigned value) { return value >= 0x20 && value <= 0x7E; }

// Every run of up to 12 printable characters of `units` is a name it may hold.
void checkRuns(const ProfileTextScan& scan, const std::wstring& units) {
    for (size_t start = 0; start < units.size(); ++start) {
        std::wstring name;
        for (size_t i = start; i < units.size() && i < start + 12 && printable(unsigned(units[i])); ++i) {
            name += units[i];
            FUZZ_CHECK(scan.mayHold(name));
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProfileTextScan bytes(data, size);
    if (!bytes.judged()) {
        FUZZ_CHECK(bytes.mayHold(L"Main Class"));
    } else if (size < 2 || !((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        // A byte after one above 0x7F may be the second half of a character.
        std::wstring units;
        for (size_t i = 0; i < size; ++i) units += (i > 0 && data[i - 1] > 0x7F) ? L'\x80' : wchar_t(data[i]);
        checkRuns(bytes, units);
    }

    // A value the bytes tell is text of the file, under names it may hold.
    const wchar_t* const names[] = {L"A", L"k", L"Main Class"};
    for (const wchar_t* section : names)
        for (const wchar_t* key : names) {
            std::wstring value;
            if (!bytes.knownValue(section, key, value) || value.empty()) continue;
            FUZZ_CHECK(bytes.mayHold(section) && bytes.mayHold(key));
            std::string narrow(value.begin(), value.end());
            FUZZ_CHECK(std::string(reinterpret_cast<const char*>(data), size).find(narrow) != std::string::npos);
        }

    std::string marked = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(data), size);
    ProfileTextScan utf16(reinterpret_cast<const unsigned char*>(marked.data()), marked.size());
    FUZZ_CHECK(utf16.judged());
    checkRuns(utf16, wideTextOf(data, size));
    return 0;
}
