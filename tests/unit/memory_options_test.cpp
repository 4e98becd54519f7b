// Heap and stack sizes relative to the machine, and the launcher thread's
// stack size from "-Xss".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/memory_options.h"

namespace {

// These units are 64 bits wide because products such as 64 * kGiB do not fit into 32 bits.
const uint64_t kKiB = 1024;
const uint64_t kMiB = 1024 * kKiB;
const uint64_t kGiB = 1024 * kMiB;

// Mind the order, as both arguments have the same type: physical memory, which the suffix P refers
// to, comes first, then the free address space for T.
MemoryFigures figures(uint64_t totalPhysical, uint64_t availableVirtual) {
    MemoryFigures memory;
    memory.totalPhysical = totalPhysical;
    memory.availableVirtual = availableVirtual;
    return memory;
}

// --- which tokens are percentages -------------------------------------------

struct OptionCase {
    std::wstring token;
    bool percent;
};

class PercentMemoryOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(PercentMemoryOption, IsRecognisedByNameAndSuffix) {
    EXPECT_EQ(isPercentMemoryOption(GetParam().token), GetParam().percent) << ::testing::PrintToString(GetParam().token);
}

// The names -Xmx, -Xms and -Xss must match in case, while the suffix may be P, p, T or t. The
// suffix has to end the token or stand before a colon: "-Xmx25P:" counts although no bound
// follows, but "-Xmx25P256" does not.
INSTANTIATE_TEST_SUITE_P(
    Tokens, PercentMemoryOption,
    ::testing::Values(OptionCase{L"-Xmx50P", true}, OptionCase{L"-Xms10p", true}, OptionCase{L"-Xss10T", true},
                      OptionCase{L"-Xmx5t", true},
                      // Bounds behind the suffix, as the settings usually write them.
                      OptionCase{L"-Xmx25P:256:768", true}, OptionCase{L"-Xmx25p:256", true},
                      OptionCase{L"-Xmx80T:128:1024", true}, OptionCase{L"-Xmx100T:64", true},
                      // ...or the suffix last.
                      OptionCase{L"-Xmx25:256:768P", true},
                      // Not percentages: the VM judges them.
                      OptionCase{L"-Xmx50%", false}, OptionCase{L"-xmx50P", false}, OptionCase{L"-XMX50P", false},
                      OptionCase{L"-Xmx512m", false}, OptionCase{L"-Xss512k", false}, OptionCase{L"-Xmn50P", false},
                      OptionCase{L"-Xmx", false}, OptionCase{L"-XmP", false}, OptionCase{L"", false},
                      OptionCase{L"-Xmx25Q:256", false}, OptionCase{L"-Xmx25P256", false},
                      OptionCase{L"-Xmx25P:", true}, OptionCase{L"-Dsize=50P", false}));

// --- the number list --------------------------------------------------------

struct NumbersCase {
    std::wstring text;
    // Index of the first digit or colon, or the length of the text if there is none. What lies
    // before it is the option's name.
    size_t start;
    std::vector<uint32_t> numbers;
    // Needed beside the numbers because a wrapped value looks like a valid one: 4294967296 leaves
    // 0, the same as a real zero.
    bool overflowed;
};

class NumberListParsing : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(NumberListParsing, FindsStartAndNumbers) {
    NumberList list = parseNumberList(GetParam().text);
    EXPECT_EQ(list.start, GetParam().start) << ::testing::PrintToString(GetParam().text);
    EXPECT_EQ(list.numbers, GetParam().numbers) << ::testing::PrintToString(GetParam().text);
    EXPECT_EQ(list.overflowed, GetParam().overflowed) << ::testing::PrintToString(GetParam().text);
}

// A colon closes one number and opens the next. The last character is set aside as the suffix
// unless it is a digit, so "-Xmx12:" yields no second number. In the last case 99999999999 less 23
// times 4294967296 leaves 1215752191; the 5 behind it is still read, and the flag stays set.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberListParsing,
    ::testing::Values(NumbersCase{L"-Xmx50P", 4, {50}, false},
                      NumbersCase{L"-Xmx25P:256:768", 4, {25, 256, 768}, false},
                      NumbersCase{L"-Xmx25:256:768P", 4, {25, 256, 768}, false},
                      NumbersCase{L"-Xmx:512P", 4, {0, 512}, false},          // leading ":": first number 0
                      NumbersCase{L"-Xmx1:2:3:4P", 4, {1, 2, 3, 4}, false},
                      NumbersCase{L"-Xmx1a2P", 4, {12}, false},               // other characters skipped
                      NumbersCase{L"-Xmx12:", 4, {12}, false},                // the last character is the suffix
                      NumbersCase{L"-Xmx12", 4, {12}, false},                 // ...unless it is a digit
                      NumbersCase{L"512k", 0, {512}, false},
                      NumbersCase{L":", 0, {0}, false},
                      NumbersCase{L"-Xmx", 4, {}, false},                     // no digit: start at the end
                      NumbersCase{L"", 0, {}, false},
                      NumbersCase{L"-Xmx4294967295P", 4, {4294967295u}, false},
                      NumbersCase{L"-Xmx4294967296P", 4, {0}, true},          // wraps in 32 bits, and says so
                      NumbersCase{L"-Xmx99999999999:5P", 4, {1215752191u, 5}, true}));

// --- percentages ------------------------------------------------------------

struct PercentCase {
    const char* what;
    std::wstring token;
    // Cases often set the figure that the suffix does not select to 0, so that using the wrong one
    // changes the result.
    MemoryFigures memory;
    std::wstring expected;
};

class MemoryPercentage : public ::testing::TestWithParam<PercentCase> {};

TEST_P(MemoryPercentage, RewritesIntoKilobytes) {
    // A copy, because applyMemoryPercentage rewrites the token in place and the parameter is
    // const.
    std::wstring token = GetParam().token;
    // Stops the case here if the token is not recognised, as a comparison after that would only
    // hide the real cause.
    ASSERT_TRUE(isPercentMemoryOption(token)) << GetParam().what;
    applyMemoryPercentage(token, GetParam().memory);
    EXPECT_EQ(token, GetParam().expected) << GetParam().what;
}

const MemoryFigures kWorkedExample = figures(4293918720u, 2 * kGiB);  // 4,193,280 KB physical

// The numbers are a percentage, a minimum and a maximum, the bounds in megabytes. For 25P:256:768,
// 25 % of 4193280 KB is 1048320 KB, which the maximum cuts to 768 * 1024 = 786432. The minimum has
// the last word: 10P:512:256 gives 419328 KB, above the maximum of 262144, and still ends at
// 524288. Fractions are cut, so 10 % of 2 GB is 209715 and not 209715.2. A bound of 4194304 MB is
// 4294967296 KB, one more than 32 bits hold, which is why the bounds need a wider type before they
// are multiplied.
INSTANTIATE_TEST_SUITE_P(
    Examples, MemoryPercentage,
    ::testing::Values(
        PercentCase{"worked example: 25 % exceeds the maximum", L"-Xmx25P:256:768", kWorkedExample, L"-Xmx786432K"},
        PercentCase{"the same with the suffix last", L"-Xmx25:256:768P", kWorkedExample, L"-Xmx786432K"},
        PercentCase{"25 % without bounds", L"-Xmx25P", kWorkedExample, L"-Xmx1048320K"},
        PercentCase{"minimum above maximum wins", L"-Xms10P:512:256", kWorkedExample, L"-Xms524288K"},
        PercentCase{"zero percent", L"-Xmx0P", kWorkedExample, L"-Xmx0K"},
        PercentCase{"little free address space: the minimum", L"-Xmx100T:64", figures(8 * kGiB, 10 * kMiB),
                    L"-Xmx65536K"},
        PercentCase{"T takes the free address space", L"-Xmx50t", figures(8 * kGiB, 2 * kGiB), L"-Xmx1048576K"},
        PercentCase{"P takes the physical memory", L"-Xmx50p", figures(8 * kGiB, 2 * kGiB), L"-Xmx4194304K"},
        PercentCase{"minimum only, size above it", L"-Xmx25p:256", figures(4 * kGiB, 0), L"-Xmx1048576K"},
        PercentCase{"minimum only, size below it", L"-Xmx25p:256", figures(512 * kMiB, 0), L"-Xmx262144K"},
        PercentCase{"maximum caps", L"-Xmx80T:128:1024", figures(0, 2 * kGiB), L"-Xmx1048576K"},
        PercentCase{"stack size from the physical memory", L"-Xss10P", figures(2 * kGiB, 0), L"-Xss209715K"},
        PercentCase{"fraction truncated toward zero", L"-Xmx33P", figures(3 * kKiB, 0), L"-Xmx0K"},
        PercentCase{"bytes below a kilobyte are dropped first", L"-Xmx100P", figures(2047, 0), L"-Xmx1K"},
        PercentCase{"leading colon: no percentage, the minimum", L"-Xmx:512P", kWorkedExample, L"-Xmx524288K"},
        PercentCase{"numbers beyond the third are ignored", L"-Xmx50P:1:2:3", figures(4 * kGiB, 0),
                    L"-Xmx2048K"},
        PercentCase{"a 64-bit machine with more than 4 GB", L"-Xmx100P", figures(64 * kGiB, 0),
                    L"-Xmx67108864K"},
        // Beyond what 32 bits hold: the largest size, never a wrapped one.
        PercentCase{"huge percentage saturates", L"-Xmx100000P", figures(64 * kGiB, 0), L"-Xmx4294967295K"},
        PercentCase{"a maximum of 4 TB does not wrap to none", L"-Xmx50P:0:4194304", figures(4 * kGiB, 0),
                    L"-Xmx2097152K"},
        PercentCase{"a minimum of 4 TB does not wrap to none", L"-Xmx1P:4194304", figures(4 * kGiB, 0),
                    L"-Xmx4294967295K"}),
    [](const ::testing::TestParamInfo<PercentCase>& info) { return "case" + std::to_string(info.index); });

// --- the launcher thread's stack size ---------------------------------------

struct StackCase {
    std::wstring token;
    // In bytes; 0 asks for the default stack size.
    uint32_t expected;
};

class ThreadStackSize : public ::testing::TestWithParam<StackCase> {};

TEST_P(ThreadStackSize, ComesFromTheXssValue) {
    EXPECT_EQ(readThreadStackSize(GetParam().token), GetParam().expected) << ::testing::PrintToString(GetParam().token);
}

// The digits must follow "-Xss" directly and form one number, which is stricter than the number
// list: "-Xss:5k" gives 0 here, where the list would hold 0 and 5. The limit applies after the
// unit is multiplied in: 4194303k is 4294966272 and fits, 4194304k is exactly 2 to the power of 32
// and does not. Wrapped, 4097m would become a stack of 1 MB. "-Xss209715K" is the form that the
// percentage rewriting produces for 10 % of 2 GB.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ThreadStackSize,
    ::testing::Values(StackCase{L"-Xss512k", 524288}, StackCase{L"-Xss512K", 524288},
                      StackCase{L"-Xss2m", 2097152}, StackCase{L"-Xss2M", 2097152},
                      StackCase{L"-Xss1g", 1073741824}, StackCase{L"-Xss3G", 3221225472u},
                      StackCase{L"-Xss1048576", 1048576}, StackCase{L"-Xss209715K", 214748160},
                      StackCase{L"-Xss4194303k", 4294966272u}, StackCase{L"-Xss4294967295", 4294967295u},
                      // Sizes beyond 32 bits give the runtime's default, never a wrapped tiny stack.
                      StackCase{L"-Xss5G", 0}, StackCase{L"-Xss4G", 0}, StackCase{L"-Xss4194304k", 0},
                      StackCase{L"-Xss4097m", 0}, StackCase{L"-Xss4294967296", 0},
                      StackCase{L"-Xss21474836480", 0}, StackCase{L"-Xss99999999999k", 0},
                      // Not one number.
                      StackCase{L"-Xss", 0}, StackCase{L"-Xssk", 0}, StackCase{L"-Xss:5k", 0},
                      StackCase{L"-Xss1:2k", 0}, StackCase{L"-Xssx512k", 0}, StackCase{L"-Xss0", 0},
                      // A letter that is no unit is no part of the number either.
                      StackCase{L"-Xss512x", 512}));

}  // namespace
