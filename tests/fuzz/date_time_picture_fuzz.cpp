// Any text as an "Output File" name with a date/time picture: the split
// gives the text back, every element of the picture ends past its start,
// and the expansion keeps everything outside the picture and drops both
// "%" (the formatter here marks what it was given; one that fails keeps
// the picture's text).
#include <string>

#include "fuzz_text.h"
#include "vm/date_time_path.h"

namespace {
bool marking(const std::wstring& element, bool time, const void* moment, std::wstring& formatted) {
    if (element.find(L'!') != std::wstring::npos) return false;  // as the system fails on some pictures
    formatted = (time ? L"<t:" : L"<d:") + element + L">";
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring path = wideTextOf(data, size);
    std::wstring before, picture, after;
    bool split = splitDateTimePicture(path, before, picture, after);
    FUZZ_CHECK(split == (path.find(L'%') != std::wstring::npos));
    std::wstring expanded = expandDateTimeInPath(path, 42, &marking, nullptr);
    if (!split) {
        FUZZ_CHECK(expanded == path);
        return 0;
    }
    size_t percents = 0;
    for (wchar_t c : path) percents += c == L'%';
    FUZZ_CHECK(before + (percents > 0 ? L"%" : L"") + picture + (percents > 1 ? L"%" : L"") + after == path);

    std::wstring withMs = withMilliseconds(picture, 42);
    for (size_t start = 0, end; start < withMs.size(); start = end) {
        bool time;
        end = pictureElementEnd(withMs, start, time);
        FUZZ_CHECK(end > start && end <= withMs.size());
    }
    FUZZ_CHECK(expanded.compare(0, before.size(), before) == 0);
    FUZZ_CHECK(expanded.size() >= before.size() + after.size());
    FUZZ_CHECK(expanded.compare(expanded.size() - after.size(), after.size(), after) == 0);
    return 0;
}
