#include "vm/date_time_path.h"

#include <gtest/gtest.h>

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

// Shows the picture it was given, so the test sees exactly what the locale
// formatting would have been asked for.
std::wstring bracketed(const std::wstring& picture, const void* moment) {
    ++*static_cast<int*>(const_cast<void*>(moment));
    return L"<" + picture + L">";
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

TEST(DateTimeExpansion, FormatsOnlyThePictureAndDropsBothPercents) {
    int calls = 0;
    EXPECT_EQ(expandDateTimeInPath(L"C:\\Logs\\out_%HHmmssL%.txt", 45, &bracketed, &calls),
              L"C:\\Logs\\out_<HHmmss45>.txt");
    EXPECT_EQ(calls, 1);
}

TEST(DateTimeExpansion, PathWithoutPictureIsNotFormatted) {
    int calls = 0;
    EXPECT_EQ(expandDateTimeInPath(L"C:\\Logs\\out.txt", 45, &bracketed, &calls), L"C:\\Logs\\out.txt");
    EXPECT_EQ(expandDateTimeInPath(L"", 45, &bracketed, &calls), L"");
    // A single "%" only disappears: there is nothing to format.
    EXPECT_EQ(expandDateTimeInPath(L"out%.txt", 45, &bracketed, &calls), L"out.txt");
    EXPECT_EQ(calls, 0);
}
