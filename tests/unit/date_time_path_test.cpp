#include "vm/date_time_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PictureCase {
    const wchar_t* path;
    bool found;
    const wchar_t* before;
    const wchar_t* picture;
    const wchar_t* after;
};

// Keeps the test names free of addresses.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::wstring(c.path)); }

class DateTimePictureSplit : public ::testing::TestWithParam<PictureCase> {};

// Shows each run it was given and with which function, so the test sees
// exactly what the locale formatting would have been asked for.
bool bracketed(const std::wstring& run, bool time, const void* moment, std::wstring& formatted) {
    ++*static_cast<int*>(const_cast<void*>(moment));
    formatted = (time ? L"<T:" : L"<D:") + run + L">";
    return true;
}

// Formats nothing: the element as it stands.
bool plain(const std::wstring& element, bool, const void* moment, std::wstring& formatted) {
    ++*static_cast<int*>(const_cast<void*>(moment));
    formatted = element;
    return true;
}

// Fails on hours.
bool failsOnHours(const std::wstring& letters, bool time, const void* moment, std::wstring& formatted) {
    if (letters[0] == L'H') return false;
    return bracketed(letters, time, moment, formatted);
}

// The elements of a picture as "D:text" and "T:text".
std::vector<std::wstring> elementsOf(const std::wstring& picture) {
    std::vector<std::wstring> elements;
    for (size_t start = 0, end; start < picture.size(); start = end) {
        bool time = false;
        end = pictureElementEnd(picture, start, time);
        if (end <= start) break;  // never stuck
        elements.push_back((time ? L"T:" : L"D:") + picture.substr(start, end - start));
    }
    return elements;
}

}  // namespace

TEST_P(DateTimePictureSplit, TakesTheTextBetweenTheFirstAndTheLastPercent) {
    const PictureCase& c = GetParam();
    std::wstring before = L"unchanged", picture = L"unchanged", after = L"unchanged";
    EXPECT_EQ(splitDateTimePicture(c.path, before, picture, after), c.found);
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(picture, c.picture);
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DateTimePictureSplit,
    ::testing::Values(
        PictureCase{L"C:\\Logs\\out_%yyyyMMdd-HHmmss%.log", true, L"C:\\Logs\\out_", L"yyyyMMdd-HHmmss", L".log"},
        PictureCase{L"C:\\Logs\\%yyyy%\\out.txt", true, L"C:\\Logs\\", L"yyyy", L"\\out.txt"},
        // The picture runs from the first to the last "%", inner ones included.
        PictureCase{L"a%yy%-%MM%b", true, L"a", L"yy%-%MM", L"b"},
        PictureCase{L"only%one", true, L"only", L"", L"one"},
        PictureCase{L"%%", true, L"", L"", L""},
        PictureCase{L"%HH%", true, L"", L"HH", L""},
        PictureCase{L"C:\\Logs\\out.txt", false, L"unchanged", L"unchanged", L"unchanged"},
        PictureCase{L"", false, L"unchanged", L"unchanged", L"unchanged"}));

TEST(DateTimeMilliseconds, EveryLBecomesTheMillisecondsWithoutLeadingZeros) {
    EXPECT_EQ(withMilliseconds(L"HHmmssL", 45), L"HHmmss45");
    EXPECT_EQ(withMilliseconds(L"L", 7), L"7");
    EXPECT_EQ(withMilliseconds(L"L.L", 312), L"312.312");
    EXPECT_EQ(withMilliseconds(L"ssL", 0), L"ss0");
    EXPECT_EQ(withMilliseconds(L"HHmmss", 999), L"HHmmss");
    // Only the capital letter stands for milliseconds.
    EXPECT_EQ(withMilliseconds(L"l", 5), L"l");
}

TEST(DateTimePictureElements, LetterGroupsAndTextApart) {
    using Elements = std::vector<std::wstring>;
    EXPECT_EQ(elementsOf(L"yyyyMMdd-HHmmss"),
              (Elements{L"D:yyyy", L"D:MM", L"D:dd", L"T:-", L"T:HH", L"T:mm", L"T:ss"}));
    EXPECT_EQ(elementsOf(L"hh:mm tt"), (Elements{L"T:hh", L"T::", L"T:mm", L"T: ", L"T:tt"}));
    EXPECT_EQ(elementsOf(L"ggyMMMMMdddddd"), (Elements{L"D:gg", L"D:y", L"D:MMMMM", L"D:dddddd"}));
    // Quoted text is text, quotes and all; so is '' (a quote).
    EXPECT_EQ(elementsOf(L"HH'h, day 'dd"), (Elements{L"T:HH", L"T:'h, day '", L"D:dd"}));
    EXPECT_EQ(elementsOf(L"'o''clock' x''z"), (Elements{L"T:'o''clock' x''z"}));
    EXPECT_EQ(elementsOf(L"-_ 42 'open yy"), (Elements{L"T:-_ 42 'open yy"}));
    EXPECT_EQ(elementsOf(L"Mmm"), (Elements{L"D:M", L"T:mm"}));
}

TEST(DateTimeExpansion, FormatsEachElementOnceAndDropsBothPercents) {
    int calls = 0;
    EXPECT_EQ(expandDateTimeInPath(L"C:\\Logs\\out_%HHmmssL%.txt", 45, &bracketed, &calls),
              L"C:\\Logs\\out_<T:HH><T:mm><T:ss><T:45>.txt");
    EXPECT_EQ(calls, 4);
    calls = 0;
    // "PM" and a month name never go through the date function again.
    EXPECT_EQ(expandDateTimeInPath(L"out_%hh tt, d MMMM%.log", 0, &bracketed, &calls),
              L"out_<T:hh><T: ><T:tt><T:, ><D:d><T: ><D:MMMM>.log");
    EXPECT_EQ(calls, 7);
}

TEST(DateTimeExpansion, PathWithoutPictureIsNotFormatted) {
    int calls = 0;
    EXPECT_EQ(expandDateTimeInPath(L"C:\\Logs\\out.txt", 45, &bracketed, &calls), L"C:\\Logs\\out.txt");
    EXPECT_EQ(expandDateTimeInPath(L"", 45, &bracketed, &calls), L"");
    // A single "%" only disappears: there is nothing to format.
    EXPECT_EQ(expandDateTimeInPath(L"out%.txt", 45, &bracketed, &calls), L"out.txt");
    EXPECT_EQ(calls, 0);
}

TEST(DateTimeExpansion, PictureThatCannotBeFormattedKeepsItsText) {
    int calls = 0;
    // One element that fails keeps the whole picture, the elements before it too.
    EXPECT_EQ(expandDateTimeInPath(L"a%yyyy-HH%b", 0, &failsOnHours, &calls), L"ayyyy-HHb");
    EXPECT_EQ(calls, 2);
}

TEST(DateTimeExpansion, PictureTooLongForTheBufferIsNeverFormatted) {
    int calls = 0;
    std::wstring longest(kPictureBufferChars - 1, L'x');
    std::wstring tooLong(kPictureBufferChars, L'x');
    EXPECT_EQ(expandDateTimeInPath(L"%" + longest + L"%", 0, &plain, &calls), longest);
    EXPECT_EQ(calls, 1);
    calls = 0;
    // A short picture whose text would not fit keeps its text as well.
    std::wstring days;
    for (int i = 0; i < 50; ++i) days += L"dddd ";
    EXPECT_EQ(expandDateTimeInPath(L"%" + days + L"%", 0, &bracketed, &calls), days);
    EXPECT_EQ(calls, 100);
    calls = 0;
    EXPECT_EQ(expandDateTimeInPath(L"a%" + tooLong + L"%b", 0, &bracketed, &calls), L"a" + tooLong + L"b");
    std::wstring dddd;
    for (int i = 0; i < 80; ++i) dddd += L"dddd";
    EXPECT_EQ(expandDateTimeInPath(L"%" + dddd + L"%", 0, &bracketed, &calls), dddd);
    // The length counts once the milliseconds are in: 130 "L" at 312 ms are 390 characters.
    std::wstring manyL(130, L'L');
    std::wstring filled;
    for (int i = 0; i < 130; ++i) filled += L"312";
    EXPECT_EQ(expandDateTimeInPath(L"%" + manyL + L"%", 312, &bracketed, &calls), filled);
    EXPECT_EQ(calls, 0);
}
