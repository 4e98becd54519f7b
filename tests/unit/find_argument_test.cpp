/*
 * Pins down findArgument as an exact search that answers the zero-based index of the first match,
 * or -1 when there is none.
 */
#include "launcher/find_argument.h"

#include <gtest/gtest.h>

TEST(FindArgument, AnswersTheIndexOfTheFirstExactMatch) {
    const std::vector<std::wstring> arguments{L"file.txt", L"-nosplash", L"/nosplash", L"-nosplash"};
    EXPECT_EQ(findArgument(arguments, L"-nosplash"), 1);
    EXPECT_EQ(findArgument(arguments, L"/nosplash"), 2);
    EXPECT_EQ(findArgument(arguments, L"file.txt"), 0);
}

TEST(FindArgument, ComparesCaseAndWholeTextExactly) {
    // Each entry misses "-nosplash" in one way: case, an added value, a leading blank, a missing
    // dash.
    const std::vector<std::wstring> arguments{L"-NoSplash", L"-nosplash=1", L" -nosplash", L"nosplash"};
    EXPECT_EQ(findArgument(arguments, L"-nosplash"), -1);
    EXPECT_EQ(findArgument(arguments, L"-NoSplash"), 0);
}

TEST(FindArgument, EmptyListOrEmptyTextFindsNothingUnlessPresent) {
    EXPECT_EQ(findArgument({}, L"-nosplash"), -1);
    EXPECT_EQ(findArgument({}, L""), -1);
    // An empty text is compared like any other, so it matches the empty argument at index 1.
    EXPECT_EQ(findArgument({L"a", L"", L"b"}, L""), 1);
}
