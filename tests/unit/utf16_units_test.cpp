/*
 * Checks the two conversions between wide strings and UTF-16 units. A table of text pairs runs
 * through both directions, so each pair has to survive the round trip exactly. Text with lone
 * surrogates or values above the Unicode range cannot do that, so it is tested in one direction
 * and skipped where wchar_t is as narrow as char16_t. The last test holds the decoder to the unit
 * count it is given.
 */
#include "vm/utf16_units.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    std::wstring wide;
    std::u16string units;
};

// Keeps the test names free of addresses.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.units); }

class Utf16Encoding : public ::testing::TestWithParam<EncodingCase> {};

}  // namespace

TEST_P(Utf16Encoding, EncodesAndDecodesBothWays) {
    EXPECT_EQ(utf16FromWide(GetParam().wide), GetParam().units);
    EXPECT_EQ(wideFromUtf16(GetParam().units.data(), GetParam().units.size()), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Encoding,
    ::testing::Values(EncodingCase{L"", u""}, EncodingCase{L"Main", u"Main"},
                      EncodingCase{L"Grüße \u65E5\u672C", u"Grüße \u65E5\u672C"},
                      EncodingCase{L"\uFFFF\u0001", u"\uFFFF\u0001"},
                      // Past the basic plane: a surrogate pair.
                      EncodingCase{L"a\U0001F600b", u"a\xD83D\xDE00" u"b"},
                      EncodingCase{L"\U00010000\U0010FFFF", u"\xD800\xDC00\xDBFF\xDFFF"},
                      EncodingCase{std::wstring(1, L'\0') + L"x", std::u16string(1, u'\0') + u"x"}));

TEST(Utf16Encoding, UnpairedSurrogatesDecodeToTheReplacementCharacter) {
    if (sizeof(wchar_t) == sizeof(char16_t)) GTEST_SKIP() << "wide strings are UTF-16 here: units pass unchanged";
    // The first literal ends before b because a hex escape takes in every hex digit after it, and
    // b is one. Each lone half becomes one U+FFFD and b survives.
    const std::u16string units = u"a\xD83D" u"b\xDE00";
    EXPECT_EQ(wideFromUtf16(units.data(), units.size()), L"a\uFFFDb\uFFFD");
    // Both halves are present but in the wrong order, so they count as two lone units, not as a
    // pair.
    const std::u16string reversed = u"\xDE00\xD83D";
    EXPECT_EQ(wideFromUtf16(reversed.data(), reversed.size()), L"\uFFFD\uFFFD");
}

TEST(Utf16Encoding, CodePointsUtf16CannotCarryBecomeTheReplacementCharacter) {
    if (sizeof(wchar_t) == sizeof(char16_t)) GTEST_SKIP() << "wide strings are UTF-16 here: units pass unchanged";
    std::wstring wide;
    wide.push_back(static_cast<wchar_t>(0xD800));
    wide.push_back(static_cast<wchar_t>(0x110000));
    wide.push_back(L'z');
    EXPECT_EQ(utf16FromWide(wide), u"\uFFFD\uFFFDz");
}

TEST(Utf16Encoding, DecodesOnlyTheGivenCount) {
    const std::u16string units = u"abc\xD83D\xDE00";
    EXPECT_EQ(wideFromUtf16(units.data(), 2), L"ab");
    // A pair cut in half is not read past the end.
    EXPECT_EQ(wideFromUtf16(units.data(), 4).substr(0, 3), L"abc");
    // The fourth unit is a high surrogate without its partner. It gives one wide character whether
    // wchar_t has 16 or 32 bits, but not the same one, so only the size is compared.
    EXPECT_EQ(wideFromUtf16(units.data(), 4).size(), 4u);
}
