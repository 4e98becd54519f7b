// "Virtual Machine Parameters": where a parameter ends, quote removal, the
// tokens and what each token becomes on its way to the VM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/vm_parameters.h"

namespace {

using Tokens = std::vector<std::wstring>;

// --- where a parameter ends -------------------------------------------------

struct EndCase {
    std::wstring text;
    // The search may start at or past the end; "abc" from 5 gives 3, the length of the text.
    size_t start;
    // The index of the space that ends the parameter, or the length of the text if no such space
    // follows.
    size_t expected;
};

class NextParameterEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(NextParameterEnd, IsTheFirstSpaceOutsideQuotes) {
    EXPECT_EQ(nextParameterEnd(GetParam().text, GetParam().start), GetParam().expected)
        << ::testing::PrintToString(GetParam().text) << " from " << GetParam().start;
}

// A quote directly after a closing one does not open a new span. In x"a b""c d" e the span runs
// from 1 to 5, the quote at 6 is passed over, and the space at 8 ends the parameter although
// another quote follows at 10. Without the doubling, a span may end inside a token: in -Dx="a b"c
// d the space at 6 is quoted and the one at 10 is the end.
INSTANTIATE_TEST_SUITE_P(
    Quoting, NextParameterEnd,
    ::testing::Values(EndCase{L"abc", 5, 3}, EndCase{L"abc", 3, 3}, EndCase{L"", 0, 0},
                      EndCase{L"abc", 0, 3}, EndCase{L"a b", 0, 1}, EndCase{L"a b", 1, 1},
                      EndCase{L"a b c", 2, 3},
                      EndCase{L"\"a b\" c", 0, 5},
                      EndCase{L"\"a b\"", 0, 5},                   // no space after the span
                      EndCase{L"-Dx=\"a b\"c d", 0, 10},           // the span ends inside the token
                      EndCase{L"a \"b c\"", 0, 1},                 // a space before the quote ends it
                      EndCase{L"\"a b", 0, 2},                     // unmatched quote: the next space
                      EndCase{L"a\"b", 0, 3},                      // a quote but no space at all
                      EndCase{L"\"a\" \"b c\" d", 0, 3},
                      EndCase{L"\"a\" \"b c\" d", 4, 9},
                      // A doubled quote closes the span: what follows is unquoted again.
                      EndCase{L"x\"a b\"\"c d\" e", 0, 8},
                      EndCase{L"\"\"\" a\" b", 0, 3},
                      EndCase{L"\"a b\"\" c\"", 0, 6}));

// --- quote removal ----------------------------------------------------------

struct QuotesCase {
    std::wstring text;
    std::wstring expected;
};

class RemoveQuotes : public ::testing::TestWithParam<QuotesCase> {};

TEST_P(RemoveQuotes, KeepsWhatThePairsEnclose) {
    // removeQuotes() changes its argument in place, so it works on a copy and the failure message
    // can still show the input.
    std::wstring text = GetParam().text;
    removeQuotes(text);
    EXPECT_EQ(text, GetParam().expected) << ::testing::PrintToString(GetParam().text);
}

// The doubled quote follows the same rule as in the search for the end. In "a""b" the first pair
// goes, the quote right after it stays as text, and the last one has no partner left, which gives
// a"b". In "x"y"z" a letter separates the pairs, so both are removed.
INSTANTIATE_TEST_SUITE_P(
    Quoting, RemoveQuotes,
    ::testing::Values(QuotesCase{L"-Dapp.title=\"My App\"", L"-Dapp.title=My App"},
                      QuotesCase{L"plain", L"plain"}, QuotesCase{L"", L""},
                      QuotesCase{L"\"a\"", L"a"}, QuotesCase{L"\"\"", L""},
                      QuotesCase{L"\"", L"\""},                       // unmatched quote stays
                      QuotesCase{L"a\"b", L"a\"b"},
                      QuotesCase{L"\"a\" \"b\"", L"a b"},
                      QuotesCase{L"\"x\"y\"z\"", L"xyz"},
                      QuotesCase{L"say\"hi there\"now", L"sayhi therenow"},
                      QuotesCase{L"\"a\"\"", L"a\""},                 // doubled quote leaves one behind
                      QuotesCase{L"\"a\"\"\"", L"a\"\""},
                      QuotesCase{L"\"a\"\"b\"", L"a\"b\""},
                      QuotesCase{L"\"a\" \"b", L"a \"b"}));

// --- tokens -----------------------------------------------------------------

Tokens tokensOf(const std::wstring& text) {
    // splitVmParameters() appends, so the list has to start empty.
    Tokens tokens;
    splitVmParameters(text, tokens);
    return tokens;
}

TEST(SplitVmParameters, RunsOfSpacesSeparateAndQuotesGroup) {
    // Tokens keep their quotes; removing them is left to addVmParameter(). The double space yields
    // no empty token.
    EXPECT_EQ(tokensOf(L"-Xmx512m  -Dapp.home=\"C:\\Program Files\\App\""),
              (Tokens{L"-Xmx512m", L"-Dapp.home=\"C:\\Program Files\\App\""}));
    EXPECT_EQ(tokensOf(L"   -a   -b   "), (Tokens{L"-a", L"-b"}));
    EXPECT_EQ(tokensOf(L"-Dx=\"a b\" -Dy=\"c d\""), (Tokens{L"-Dx=\"a b\"", L"-Dy=\"c d\""}));
    EXPECT_EQ(tokensOf(L"-Dmsg=say\"hi there\"now next"), (Tokens{L"-Dmsg=say\"hi there\"now", L"next"}));
}

TEST(SplitVmParameters, NoTextNoTokens) {
    EXPECT_EQ(tokensOf(L""), Tokens{});
    EXPECT_EQ(tokensOf(L"    "), Tokens{});
}

TEST(SplitVmParameters, OnlyTheSpaceSeparates) {
    EXPECT_EQ(tokensOf(L"-a\t-b"), (Tokens{L"-a\t-b"}));
}

TEST(SplitVmParameters, UnmatchedAndDoubledQuotes) {
    // A quote without a partner groups nothing, so each space separates. In the next case the
    // doubled quote closes the span, and the space after it already ends the token.
    EXPECT_EQ(tokensOf(L"-Dx=\"a b c"), (Tokens{L"-Dx=\"a", L"b", L"c"}));
    EXPECT_EQ(tokensOf(L"-Dx=\"a b\"\" c\" d"), (Tokens{L"-Dx=\"a b\"\"", L"c\"", L"d"}));
}

TEST(SplitVmParameters, AppendsToTheList) {
    Tokens tokens{L"kept"};
    splitVmParameters(L"a b", tokens);
    EXPECT_EQ(tokens, (Tokens{L"kept", L"a", L"b"}));
}

// --- one parameter on its way to the VM -------------------------------------

int memoryReads = 0;
// Stands in for the system's memory query with fixed figures and counts its calls, so the tests
// can tell when the memory is really read.
MemoryFigures twoGigabytes() {
    ++memoryReads;
    MemoryFigures memory;
    memory.totalPhysical = 2147483648u;     // 2,097,152 KB
    memory.availableVirtual = 1073741824u;  // 1,048,576 KB
    return memory;
}

class AddVmParameter : public ::testing::Test {
protected:
    // The counter is a global shared by the tests, unlike the fixture's members, which are new for
    // each test.
    void SetUp() override { memoryReads = 0; }
    void add(const std::wstring& token) { addVmParameter(token, options, stackSize, twoGigabytes); }
    // One entry is there from the start, so the tests also show that parameters are added behind
    // it.
    Tokens options{L"-Djava.class.path=a.jar;"};
    uint32_t stackSize = 0;
};

TEST_F(AddVmParameter, RemovesQuotesAndAppendsInOrder) {
    for (const std::wstring& token : tokensOf(L"-Xmx512m  -Dapp.home=\"C:\\Program Files\\App\"")) add(token);
    EXPECT_EQ(options, (Tokens{L"-Djava.class.path=a.jar;", L"-Xmx512m", L"-Dapp.home=C:\\Program Files\\App"}));
    EXPECT_EQ(stackSize, 0u);
    EXPECT_EQ(memoryReads, 0);
}

TEST_F(AddVmParameter, RewritesPercentagesReadingTheMemoryEachTime) {
    // The T form takes its share of the available virtual memory: half of 1,048,576 KB is 524,288
    // KB.
    add(L"\"-Xmx50T\"");  // quotes go first, then the rule applies
    // 10P is a share of the physical memory, 209,715 KB, and is lifted to the bound of 512 MB,
    // which is 524,288 KB.
    add(L"-Xms10P:512:256");
    // Neither a percent sign nor a lower-case -xmx triggers the rule. Both pass unchanged and
    // without a memory read, so the count stays at 2.
    add(L"-Xmx50%");
    add(L"-xmx50P");
    EXPECT_EQ(options, (Tokens{L"-Djava.class.path=a.jar;", L"-Xmx524288K", L"-Xms524288K", L"-Xmx50%", L"-xmx50P"}));
    EXPECT_EQ(memoryReads, 2);
}

TEST_F(AddVmParameter, XssSetsTheStackSizeAfterTheRewriteAndStillReachesTheVm) {
    add(L"-Xss10P");
    // A tenth of 2,097,152 KB is 209,715.2 KB, and the fraction is dropped. The stack size is
    // taken from this rewritten text, in bytes.
    EXPECT_EQ(options.back(), L"-Xss209715K");
    EXPECT_EQ(stackSize, 209715u * 1024u);
}

TEST_F(AddVmParameter, TheLastXssWins) {
    add(L"-Xss512k");
    add(L"-Xss2m");
    add(L"-Xmx1g");
    EXPECT_EQ(stackSize, 2097152u);
    EXPECT_EQ(options, (Tokens{L"-Djava.class.path=a.jar;", L"-Xss512k", L"-Xss2m", L"-Xmx1g"}));
    // -Xss without a number does not keep the earlier 2 MB; it sets the size back to 0.
    add(L"-Xss");
    EXPECT_EQ(stackSize, 0u);
    // Makes the size non-zero again, so the next step can show the reset. 5G is 5,368,709,120
    // bytes, more than the 4,294,967,295 that fit, yet the option itself still goes to the VM.
    add(L"-Xss1m");
    add(L"-Xss5G");  // too large for 32 bits: back to the runtime's default
    EXPECT_EQ(stackSize, 0u);
    EXPECT_EQ(options.back(), L"-Xss5G");
}

TEST_F(AddVmParameter, APercentSignIsLeftForTheEnvironmentExpansion) {
    add(L"-Dlog=%TEMP%\\app.log");
    EXPECT_EQ(options.back(), L"-Dlog=%TEMP%\\app.log");
}

}  // namespace
