// The key lists that spare the settings reader a profile read of a key the
// file does not hold: a skipped read must be one that could only give "".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/profile_key_list.h"

namespace {

std::vector<std::wstring> split(const std::wstring& list) {
    std::vector<std::wstring> names{L"stale"};
    splitNameList(list.data(), list.size(), names);
    return names;
}

TEST(ProfileKeyList, SplitsTheNamesAsTheProfileFunctionsFillThem) {
    using Names = std::vector<std::wstring>;
    EXPECT_EQ(split(std::wstring(L"Main Class\0JRE Path\0\0", 21)), (Names{L"Main Class", L"JRE Path"}));
    EXPECT_EQ(split(std::wstring()), Names{});
    // A list cut at the buffer's end keeps the name it was cut in.
    EXPECT_EQ(split(std::wstring(L"first\0seco", 10)), (Names{L"first", L"seco"}));
    // Empty names ("=value" lines) are none.
    EXPECT_EQ(split(std::wstring(L"\0a\0\0b\0", 6)), (Names{L"a", L"b"}));
}

TEST(ProfileKeyList, SkipsOnlyKeysThatNoListedNameCouldBe) {
    struct Case {
        std::vector<std::wstring> listed;
        std::wstring wanted;
        bool mayHold;
    };
    const Case cases[] = {
        {{L"Main Class", L"JRE Path"}, L"Main Class", true},
        {{L"MAIN CLASS"}, L"Main Class", true},
        {{L"main class"}, L"Main Class", true},
        {{L" Main Class\t"}, L"Main Class", true},  // blanks a system might list
        {{L"Main Class"}, L"JRE Path", false},
        {{}, L"Main Class", false},                   // absent section or file
        {{L"Main Classes"}, L"Main Class", false},
        {{L"Main  Class"}, L"Main Class", false},
        {{L"Main_Class"}, L"Main Class", false},
        // Beyond ASCII the systems' case rules differ: always read.
        {{L"Ma\x0131n Class"}, L"Main Class", true},
        {{L"\x00C4nderung"}, L"Main Class", true},
        {{L"Main Class"}, L"\x00C4nderung", true},
        // Letters outside A-Z are not folded: '[' and '{' are not letters.
        {{L"a[b"}, L"a{b", false},
        {{L"A@B"}, L"a`b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyListMayHold(c.listed, c.wanted), c.mayHold) << ::testing::PrintToString(c.wanted);
}

}  // namespace
