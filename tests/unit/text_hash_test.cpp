// The hash behind the names of long paths: stable across processes and
// builds, so it is checked against fixed values.
#include "launcher/text_hash.h"

#include <gtest/gtest.h>

namespace {

std::wstring hexOf(std::uint32_t value) {
    std::wstring digits(8, L'?');
    putHexDigits(value, &digits[0]);
    return digits;
}

}  // namespace

TEST(TextHash, IsFnv1aOverUtf16LeCodeUnits) {
    // FNV-1a 32 of the bytes: nothing, "a" as 61 00.
    EXPECT_EQ(textHash(L""), 0x811C9DC5u);
    EXPECT_EQ(textHash(L"a"), 0x2B24D044u);
    EXPECT_NE(textHash(L"ab"), textHash(L"ba"));
    EXPECT_NE(textHash(L"\u0161"), textHash(L"a\u0001"));  // 61 01 against 61 00 01 00
    EXPECT_NE(textHash(L"C:\\App\\app.exe"), textHash(L"C:\\App\\App.exe"));
}

TEST(TextHash, HexDigitsAreEightUpperCaseDigits) {
    EXPECT_EQ(hexOf(0), L"00000000");
    EXPECT_EQ(hexOf(0x089BE2B4u), L"089BE2B4");
    EXPECT_EQ(hexOf(0xFFFFFFFFu), L"FFFFFFFF");
}
