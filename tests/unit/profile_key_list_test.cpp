// Name lists as the profile functions fill them.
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

}  // namespace
