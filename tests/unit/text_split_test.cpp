/*
 * Checks the text helpers for splitting and trimming against small example tables.
 * splitBySeparator cuts at each whole separator and replaces the caller's list, whereas
 * splitCommandLine follows spaces and double quotes and appends to it. trimWhitespace changes its
 * argument in place, and isWhitespace defines which characters count as white space.
 */
#include <gtest/gtest.h>

#include "settings/text_split.h"

namespace {
// Starts from an empty list, because splitCommandLine would add its tokens behind whatever is
// already there.
std::vector<std::wstring> commandLine(const std::wstring& text) {
    std::vector<std::wstring> tokens;
    splitCommandLine(text, tokens);
    return tokens;
}
}  // namespace

// The quotes are removed and the spaces between them kept, so the program path stays one token.
// Backslashes are ordinary characters.
TEST(SplitCommandLine, QuotedProgramPathAndArguments) {
    EXPECT_EQ(commandLine(L"\"C:\\Program Files\\App\\app.exe\" -nosplash \"a b\""),
              (std::vector<std::wstring>{L"C:\\Program Files\\App\\app.exe", L"-nosplash", L"a b"}));
}

namespace {

using Pieces = std::vector<std::wstring>;

struct SplitCase {
    std::wstring text;
    std::wstring separator;
    Pieces expected;
};

class SplitBySeparator : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBySeparator, GivesThePiecesBetweenSeparators) {
    // The old element must not appear in the result, not even for empty text, which yields no
    // pieces at all.
    Pieces pieces{L"left over"};
    splitBySeparator(GetParam().text, GetParam().separator, pieces);
    EXPECT_EQ(pieces, GetParam().expected) << ::testing::PrintToString(GetParam().text);
}

// A separator ends the piece before it, and text left at the end forms a last piece only if it is
// not empty. So "a;" gives one piece and ";;" gives two empty ones. The scan continues behind each
// match: "aaa" split at "aa" gives an empty piece and then "a". In "\r\r\n" the pair starts at the
// second CR, so the first one stays as text.
INSTANTIATE_TEST_SUITE_P(
    Examples, SplitBySeparator,
    ::testing::Values(SplitCase{L"a;b", L";", {L"a", L"b"}},
                      SplitCase{L"a;;b", L";", {L"a", L"", L"b"}},
                      SplitCase{L";a", L";", {L"", L"a"}},
                      SplitCase{L"a;", L";", {L"a"}},
                      SplitCase{L";", L";", {L""}},
                      SplitCase{L";;", L";", {L"", L""}},
                      SplitCase{L"a", L";", {L"a"}},
                      SplitCase{L"", L";", {}},
                      SplitCase{L" a ; b ", L";", {L" a ", L" b "}},
                      SplitCase{L"1.8;;11", L";", {L"1.8", L"", L"11"}},
                      // A two-unit separator: only the whole pair splits.
                      SplitCase{L"a\r\nb\nc\rd\r\n", L"\r\n", {L"a", L"b\nc\rd"}},
                      SplitCase{L"\r\n\r\n", L"\r\n", {L"", L""}},
                      SplitCase{L"\r\r\n", L"\r\n", {L"\r"}},
                      // Occurrences do not overlap.
                      SplitCase{L"aaa", L"aa", {L"", L"a"}},
                      SplitCase{L"aaaa", L"aa", {L"", L""}}));

struct CommandLineCase {
    const char* what;
    std::wstring text;
    Pieces expected;
};

class SplitCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(SplitCommandLine, GivesTheTokens) {
    EXPECT_EQ(commandLine(GetParam().text), GetParam().expected) << GetParam().what;
}

// A quote opens a quoted token only at the start of a token; in a"b c" it is ordinary text, and
// the space still splits. A closing quote ends its token at once, so "x"y gives x and y. A space
// at the very start ends an empty token, and the spaces after it are skipped, which is why three
// spaces give one empty token while spaces after a token add nothing.
INSTANTIATE_TEST_SUITE_P(
    Examples, SplitCommandLine,
    ::testing::Values(
        CommandLineCase{"empty text", L"", {}},
        CommandLineCase{"two spaces separate like one", L"a  b", {L"a", L"b"}},
        CommandLineCase{"leading space gives an empty token", L" a", {L"", L"a"}},
        CommandLineCase{"quoted token keeps its spaces", L"\"x y\" z", {L"x y", L"z"}},
        CommandLineCase{"next token right after the closing quote", L"\"x\"y", {L"x", L"y"}},
        CommandLineCase{"quote inside a token is ordinary", L"a\"b c\"", {L"a\"b", L"c\""}},
        CommandLineCase{"no closing quote takes the rest", L"\"x", {L"x"}},
        CommandLineCase{"no closing quote keeps spaces", L"\"x y  z", {L"x y  z"}},
        CommandLineCase{"quote as last character gives an empty token", L"a \"", {L"a", L""}},
        CommandLineCase{"a lone quote", L"\"", {L""}},
        CommandLineCase{"empty quotes give an empty token", L"\"\" a", {L"", L"a"}},
        CommandLineCase{"trailing spaces give no empty token", L"a   ", {L"a"}},
        CommandLineCase{"only spaces", L"   ", {L""}},
        CommandLineCase{"a tab is no separator", L"a\tb c", {L"a\tb", L"c"}},
        CommandLineCase{"three quoted tokens", L"\"a\" \"b\"\"c\"", {L"a", L"b", L"c"}},
        CommandLineCase{"closing quote then spaces at the end", L"\"a\"   ", {L"a"}}));

// Several texts can be collected in one list, and an empty text adds nothing to it. This differs
// from splitBySeparator, which discards the earlier content.
TEST(SplitCommandLine, AppendsWithoutEmptyingTheList) {
    std::vector<std::wstring> tokens{L"program"};
    splitCommandLine(L"-a \"b c\"", tokens);
    splitCommandLine(L"", tokens);
    splitCommandLine(L"d", tokens);
    EXPECT_EQ(tokens, (Pieces{L"program", L"-a", L"b c", L"d"}));
}

struct TrimCase {
    std::wstring text;
    std::wstring expected;
};

class TrimWhitespace : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimWhitespace, RemovesWhiteSpaceAtBothEndsOnly) {
    // A copy is needed because the parameter is read-only and trimWhitespace edits the string it
    // is given.
    std::wstring text = GetParam().text;
    trimWhitespace(text);
    EXPECT_EQ(text, GetParam().expected) << ::testing::PrintToString(GetParam().text);
}

// The literals are split after \x01 and \xFEFF because the letter a is a hex digit and would be
// taken into the escape. Neither of these characters is trimmed, and text made up of spaces alone
// becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimWhitespace,
    ::testing::Values(TrimCase{L"", L""}, TrimCase{L"   ", L""}, TrimCase{L"a", L"a"},
                      TrimCase{L"  a b  ", L"a b"},
                      TrimCase{L"\t\n\v\f\r a \r\f\v\n\t", L"a"},
                      TrimCase{L"\x01" L"a\x01", L"\x01" L"a\x01"},
                      TrimCase{L"\xFEFF" L"a", L"\xFEFF" L"a"},
                      TrimCase{L"a\r\n", L"a"}));

// The class is the range 0x09 to 0x0D plus the space. The neighbours 0x08 and 0x0E pin down both
// ends of the range, so a check that simply takes everything up to the space would fail here.
TEST(TrimWhitespace, SpaceClassCoversTheControlRangeAndSpace) {
    for (wchar_t c = 0x09; c <= 0x0D; ++c) EXPECT_TRUE(isWhitespace(c)) << static_cast<int>(c);
    EXPECT_TRUE(isWhitespace(L' '));
    EXPECT_FALSE(isWhitespace(L'\0'));
    EXPECT_FALSE(isWhitespace(0x08));
    EXPECT_FALSE(isWhitespace(0x0E));
    EXPECT_FALSE(isWhitespace(L'x'));
    EXPECT_FALSE(isWhitespace(0xFEFF));
}

}  // namespace
