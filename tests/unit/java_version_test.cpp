#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/string_ids.h"
#include "runtime/java_version.h"

namespace {

using Parts = std::vector<int32_t>;
// Equals 65535, as the print case 1.65535.3 shows. It is an ordinary large part and not infinity:
// a part of 2147483647 still compares greater.
constexpr int32_t U = JavaVersion::kNoUpperLimit;

// Copies the raw array into a vector because EXPECT_EQ on arrays would compare addresses; vectors
// compare element by element and print all four parts on a mismatch.
Parts partsOf(const JavaVersion& v) { return Parts(v.parts, v.parts + 4); }

// Sets the parts directly, without the parser, so a parsing error cannot disturb the printing and
// comparing tests that use it.
JavaVersion version(int32_t a, int32_t b, int32_t c, int32_t d) {
    JavaVersion v;
    v.parts[0] = a;
    v.parts[1] = b;
    v.parts[2] = c;
    v.parts[3] = d;
    return v;
}

JavaVersion parsed(const std::wstring& text, int32_t fill) {
    JavaVersion v;
    v.parse(text, fill);
    return v;
}

struct ParseCase {
    std::wstring text;
    // Goes into the parts the text does not supply, and has no effect when parsing fails.
    int32_t fill;
    bool ok;
    Parts parts;
};

class JavaVersionParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JavaVersionParse, ReadsRunsOfDigits) {
    const ParseCase& c = GetParam();
    // Starts from 7 in each part so that a part which parse forgets to write shows up, in failing
    // cases too, where 0 is expected.
    JavaVersion v = version(7, 7, 7, 7);
    EXPECT_EQ(v.parse(c.text, c.fill), c.ok) << ::testing::PrintToString(c.text);
    EXPECT_EQ(partsOf(v), c.parts) << ::testing::PrintToString(c.text) << " fill " << c.fill;
}

// Any character that is no digit separates runs, and empty runs do not count, so "1..8" gives 1
// and 8. "1.8.0_201-b09" gives 1, 8, 0 and 201; four parts are then full and the 09 is not read. A
// number too large among the first four runs fails the whole text and clears what was already
// read: "1.8.0_2147483648" ends as four zeros, not as 1.8.0. The size of the value counts, not the
// number of digits, so leading zeros do no harm.
INSTANTIATE_TEST_SUITE_P(
    Texts, JavaVersionParse,
    ::testing::Values(
        ParseCase{L"1.8", 0, true, {1, 8, 0, 0}}, ParseCase{L"1.8", U, true, {1, 8, U, U}},
        ParseCase{L"11", U, true, {11, U, U, U}}, ParseCase{L"1.8.0_201", 0, true, {1, 8, 0, 201}},
        ParseCase{L"1.8.0_201", U, true, {1, 8, 0, 201}}, ParseCase{L"11.0.2", 0, true, {11, 0, 2, 0}},
        ParseCase{L"11.0.2", U, true, {11, 0, 2, U}}, ParseCase{L"1.8.0_201-b09", 0, true, {1, 8, 0, 201}},
        ParseCase{L"jre1.8.0_60", 0, true, {1, 8, 0, 60}}, ParseCase{L"jdk-11.0.2", 0, true, {11, 0, 2, 0}},
        ParseCase{L"1..8", 0, true, {1, 8, 0, 0}}, ParseCase{L"1 8-3x4", 0, true, {1, 8, 3, 4}},
        ParseCase{L"1.2.3.4.5.6", 0, true, {1, 2, 3, 4}}, ParseCase{L"007.010", 0, true, {7, 10, 0, 0}},
        ParseCase{L"1.8.", U, true, {1, 8, U, U}},
        // Version texts of current runtimes.
        ParseCase{L"17", 0, true, {17, 0, 0, 0}}, ParseCase{L"17", U, true, {17, U, U, U}},
        ParseCase{L"21.0.2", 0, true, {21, 0, 2, 0}}, ParseCase{L"21.0.2", U, true, {21, 0, 2, U}},
        ParseCase{L"11.0.20+8", 0, true, {11, 0, 20, 8}}, ParseCase{L"1.8.0_402", U, true, {1, 8, 0, 402}},
        ParseCase{L"17.0.10+7-LTS", 0, true, {17, 0, 10, 7}},
        // Failures leave all parts 0, whatever the fill.
        ParseCase{L"", U, false, {0, 0, 0, 0}}, ParseCase{L"abc", U, false, {0, 0, 0, 0}},
        ParseCase{L"any", 0, false, {0, 0, 0, 0}}, ParseCase{L".._", U, false, {0, 0, 0, 0}},
        // The overflow boundary.
        ParseCase{L"2147483647", 0, true, {2147483647, 0, 0, 0}},
        ParseCase{L"1.2147483647.3", U, true, {1, 2147483647, 3, U}},
        ParseCase{L"2147483648", U, false, {0, 0, 0, 0}},
        ParseCase{L"1.8.0_2147483648", 0, false, {0, 0, 0, 0}},
        ParseCase{L"99999999999999999999999", U, false, {0, 0, 0, 0}},
        ParseCase{L"000000000000002147483647", 0, true, {2147483647, 0, 0, 0}},
        // A fifth run is never read, so it cannot overflow.
        ParseCase{L"1.2.3.4.99999999999", 0, true, {1, 2, 3, 4}}));

struct PrintCase {
    Parts parts;
    std::wstring text;
};

class JavaVersionPrint : public ::testing::TestWithParam<PrintCase> {};

// The expected texts always use dots, whatever separators a parsed text had.
TEST_P(JavaVersionPrint, PrintsAtLeastTwoParts) {
    const Parts& p = GetParam().parts;
    EXPECT_EQ(version(p[0], p[1], p[2], p[3]).toString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, JavaVersionPrint,
                         ::testing::Values(PrintCase{{1, 8, 0, 201}, L"1.8.0.201"}, PrintCase{{1, 8, 0, 0}, L"1.8"},
                                           PrintCase{{1, 8, U, U}, L"1.8"}, PrintCase{{11, 0, 0, 0}, L"11.0"},
                                           PrintCase{{1, 0, 5, 0}, L"1.0.5"}, PrintCase{{0, 0, 0, 0}, L"0.0.0.0"},
                                           PrintCase{{U, U, U, U}, L"0.0.0.0"}, PrintCase{{17, 0, 0, 0}, L"17.0"},
                                           PrintCase{{21, 0, 2, 0}, L"21.0.2"}, PrintCase{{11, 0, 20, 8}, L"11.0.20.8"},
                                           PrintCase{{0, 0, 0, 7}, L"0.0.0.7"}, PrintCase{{0, 5, 0, 0}, L"0.5"},
                                           PrintCase{{1, U, 3, U}, L"1.65535.3"},
                                           PrintCase{{2147483647, 0, 0, 0}, L"2147483647.0"}));

// Either fill prints the same, since both are dropped at the end. The text itself is not restored:
// "1.8.0_201-b09" comes back with a dot for the underscore and without its build suffix.
TEST(JavaVersionPrint, ParsedTextsPrintBack) {
    EXPECT_EQ(parsed(L"1.8", U).toString(), L"1.8");
    EXPECT_EQ(parsed(L"1.6", 0).toString(), L"1.6");
    EXPECT_EQ(parsed(L"1.8.0_201-b09", 0).toString(), L"1.8.0.201");
    EXPECT_EQ(parsed(L"21.0.2", U).toString(), L"21.0.2");
}

// Just the sign of the result is checked, so callers must not count on -1 or 1. The case with -1
// would fail if parts were compared as unsigned, because -1 would then be the largest value.
TEST(JavaVersionCompare, ComparesPartByPartAsSignedNumbers) {
    EXPECT_EQ(compare(version(1, 8, 0, 201), version(1, 8, 0, 201)), 0);
    EXPECT_LT(compare(version(1, 8, 0, 201), version(1, 8, 1, 0)), 0);
    EXPECT_GT(compare(version(1, 8, 1, 0), version(1, 8, 0, 201)), 0);
    EXPECT_LT(compare(version(1, 9, 0, 0), version(11, 0, 0, 0)), 0);  // not compared as text
    EXPECT_GT(compare(version(2, 0, 0, 0), version(1, U, U, U)), 0);     // the first unequal part decides
    EXPECT_LT(compare(version(1, 8, 0, 0), version(1, 8, 0, 1)), 0);
    EXPECT_LT(compare(version(-1, 0, 0, 0), version(0, 0, 0, 0)), 0);
    EXPECT_GT(compare(version(2147483647, 0, 0, 0), version(U, U, U, U)), 0);
    EXPECT_TRUE(version(1, 2, 3, 4) == version(1, 2, 3, 4));
    EXPECT_FALSE(version(1, 2, 3, 4) == version(1, 2, 3, 5));
}

struct WithinCase {
    // Shown when the case fails, because the versions alone do not tell which rule was meant.
    const char* what;
    JavaVersion runtime;
    JavaVersion minimum;
    JavaVersion maximum;
    bool within;
};

class JavaVersionWithin : public ::testing::TestWithParam<WithinCase> {};

TEST_P(JavaVersionWithin, BothBoundsAreInclusive) {
    const WithinCase& c = GetParam();
    EXPECT_EQ(isWithin(c.runtime, c.minimum, c.maximum), c.within) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, JavaVersionWithin,
    ::testing::Values(
        WithinCase{"maximum 1.8 admits 1.8.0.201", version(1, 8, 0, 201), JavaVersion{}, parsed(L"1.8", U), true},
        WithinCase{"maximum 1.8.0 admits 1.8.0.201", version(1, 8, 0, 201), JavaVersion{}, parsed(L"1.8.0", U), true},
        WithinCase{"maximum 1.8.0 refuses 1.8.1.0", version(1, 8, 1, 0), JavaVersion{}, parsed(L"1.8.0", U), false},
        WithinCase{"minimum 1.8 admits 1.8 itself", parsed(L"1.8", 0), parsed(L"1.8", 0), JavaVersion::all(U), true},
        WithinCase{"below the minimum", version(1, 7, 0, 80), parsed(L"1.8", 0), JavaVersion::all(U), false},
        WithinCase{"absent maximum is 0.0.0.0", version(1, 8, 0, 0), JavaVersion{}, parsed(L"", U), false},
        WithinCase{"0.0.0.0 is within an absent maximum", version(0, 0, 0, 0), JavaVersion{}, parsed(L"", U), true},
        WithinCase{"any to any", version(17, 0, 2, 0), JavaVersion::all(0), JavaVersion::all(U), true},
        WithinCase{"on the upper bound", version(11, 0, 2, 0), parsed(L"1.8", 0), version(11, 0, 2, 0), true},
        WithinCase{"modern range", parsed(L"17.0.10+7", 0), parsed(L"11", 0), parsed(L"17", U), true},
        WithinCase{"modern range, above", parsed(L"21.0.2", 0), parsed(L"11", 0), parsed(L"17", U), false}));

struct PreferredCase {
    JavaVersion runtime;
    // Kept as text because matchesPreferred takes the entry unparsed.
    std::wstring entry;
    bool matches;
};

class JavaVersionPreferred : public ::testing::TestWithParam<PreferredCase> {};

TEST_P(JavaVersionPreferred, ComparesTheGivenPartsOnly) {
    const PreferredCase& c = GetParam();
    EXPECT_EQ(matchesPreferred(c.runtime, c.entry), c.matches)
        << ::testing::PrintToString(c.entry) << " against " << ::testing::PrintToString(c.runtime.toString());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, JavaVersionPreferred,
    ::testing::Values(PreferredCase{version(1, 8, 0, 201), L"1.8", true}, PreferredCase{version(1, 8, 5, 3), L"1.8", true},
                      PreferredCase{version(1, 8, 5, 3), L"1.8.0", true}, PreferredCase{version(1, 7, 0, 0), L"1.8", false},
                      PreferredCase{version(1, 8, 0, 201), L"1.8.0_201", true},
                      PreferredCase{version(1, 8, 0, 202), L"1.8.0_201", false},
                      PreferredCase{version(11, 0, 2, 9), L"11.0.2", true}, PreferredCase{version(11, 0, 3, 0), L"11.0.2", false},
                      PreferredCase{version(1, 5, 2, 1), L"1.0", true}, PreferredCase{version(2, 0, 0, 0), L"1.0", false},
                      PreferredCase{version(17, 0, 10, 7), L"17", true}, PreferredCase{version(21, 0, 2, 0), L"17", false},
                      // A zero in the middle still counts: only trailing zeros are dropped.
                      PreferredCase{version(1, 0, 5, 1), L"1.0.5", true}, PreferredCase{version(1, 1, 5, 0), L"1.0.5", false},
                      PreferredCase{version(1, 8, 0, 201), L"", true}, PreferredCase{version(1, 8, 0, 201), L"0", true},
                      PreferredCase{version(1, 8, 0, 201), L"latest", true},
                      PreferredCase{version(1, 8, 0, 201), L"2147483648", true},
                      PreferredCase{version(1, 8, 0, 201), L" 1.8", true}));

TEST(JavaVersionUnset, AllPartsZeroOrAllPartsNoLimit) {
    EXPECT_TRUE(isUnset(version(0, 0, 0, 0)));
    EXPECT_TRUE(isUnset(version(U, U, U, U)));
    EXPECT_TRUE(isUnset(parsed(L"", U)));
    EXPECT_TRUE(isUnset(parsed(L"any", 0)));
    EXPECT_FALSE(isUnset(version(0, U, U, U)));
    EXPECT_FALSE(isUnset(version(U, 0, 0, 0)));
    EXPECT_FALSE(isUnset(version(1, 1, 1, 1)));
    EXPECT_FALSE(isUnset(version(0, 0, 0, 1)));
    EXPECT_FALSE(isUnset(parsed(L"11", U)));
    EXPECT_TRUE(isUnset(JavaVersion::all(0)));
    EXPECT_TRUE(isUnset(JavaVersion::all(U)));
}

struct PhraseCase {
    const char* what;
    JavaVersion minimum;
    JavaVersion maximum;
    unsigned id;
    // Listed in the order in which they fill the placeholders, the minimum before the maximum.
    std::vector<std::wstring> arguments;
};

class RequirementPhrase_ : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(RequirementPhrase_, ChoosesTheTextAndItsArguments) {
    const PhraseCase& c = GetParam();
    RequirementPhrase phrase = requirementPhraseOf(c.minimum, c.maximum);
    EXPECT_EQ(phrase.stringId, c.id) << c.what;
    EXPECT_EQ(phrase.arguments, c.arguments) << c.what;
}

const JavaVersion kAnyMinimum = JavaVersion::all(0);
const JavaVersion kAnyMaximum = JavaVersion::all(U);

INSTANTIATE_TEST_SUITE_P(
    Bounds, RequirementPhrase_,
    ::testing::Values(
        PhraseCase{"both any", kAnyMinimum, kAnyMaximum, kPhraseNewestVersion, {}},
        PhraseCase{"minimum any, maximum absent", kAnyMinimum, parsed(L"", U), kPhraseNewestVersion, {}},
        PhraseCase{"maximum only", kAnyMinimum, parsed(L"1.8", U), kPhraseMaximumVersion, {L"1.8"}},
        PhraseCase{"minimum only", parsed(L"1.6", 0), kAnyMaximum, kPhraseMinimumVersion, {L"1.6"}},
        PhraseCase{"minimum with absent maximum", parsed(L"1.6", 0), parsed(L"", U), kPhraseMinimumVersion, {L"1.6"}},
        PhraseCase{"both 1.8", parsed(L"1.8", 0), parsed(L"1.8", U), kPhraseExactVersion, {L"1.8"}},
        PhraseCase{"both 1.8.0_201", parsed(L"1.8.0_201", 0), parsed(L"1.8.0_201", U), kPhraseExactVersion,
                   {L"1.8.0.201"}},
        PhraseCase{"both 11", parsed(L"11", 0), parsed(L"11", U), kPhraseExactVersion, {L"11.0"}},
        PhraseCase{"equal in all four parts", version(1, 8, 0, 201), version(1, 8, 0, 201), kPhraseExactVersion,
                   {L"1.8.0.201"}},
        PhraseCase{"range", parsed(L"1.6", 0), parsed(L"1.8", U), kPhraseVersionBetween, {L"1.6", L"1.8"}},
        PhraseCase{"range with update", parsed(L"1.8.0_201", 0), parsed(L"1.8", U), kPhraseVersionBetween,
                   {L"1.8.0.201", L"1.8"}},
        PhraseCase{"modern range", parsed(L"11", 0), parsed(L"21.0.2", U), kPhraseVersionBetween,
                   {L"11.0", L"21.0.2"}}));

}  // namespace
