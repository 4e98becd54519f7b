/*
 * Checks how the text of single settings turns into flags, numbers and a class name. Nearly
 * everything is a table: a row names the text and the expected result, and the test body prints
 * the text when a check fails. The settings differ in strictness, which the rows guard on purpose:
 * yes words and providers ignore case, while JVM types and sources must match exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/setting_values.h"

namespace {

struct YesCase {
    std::wstring value;
    bool yes;
};

class YesWord : public ::testing::TestWithParam<YesCase> {};

TEST_P(YesWord, ComparesWithYesIgnoringCase) {
    EXPECT_EQ(isYesWord(GetParam().value), GetParam().yes) << ::testing::PrintToString(GetParam().value);
}

// The whole text has to match, with no trimming and no shortened form. The last row has length 4
// with a zero at its end: a comparison that stopped at the zero would wrongly take it for Yes.
INSTANTIATE_TEST_SUITE_P(Words, YesWord,
                         ::testing::Values(YesCase{L"Yes", true}, YesCase{L"yes", true}, YesCase{L"YES", true},
                                           YesCase{L"yEs", true}, YesCase{L"", false}, YesCase{L"Y", false},
                                           YesCase{L"Ye", false}, YesCase{L"Yess", false},
                                           YesCase{L"Yes ", false}, YesCase{L" Yes", false},
                                           YesCase{L"true", false}, YesCase{L"1", false},
                                           YesCase{L"no", false}, YesCase{std::wstring(L"Yes\0", 4), false}));

struct JvmTypeCase {
    std::wstring value;
    int type;
};

class JvmType : public ::testing::TestWithParam<JvmTypeCase> {};

TEST_P(JvmType, IsReadExactly) {
    EXPECT_EQ(jvmTypeOf(GetParam().value), GetParam().type) << ::testing::PrintToString(GetParam().value);
}

// The exact words give 1 and 2; everything else, empty and unknown texts and other spellings
// alike, falls back to 0 without an error.
INSTANTIATE_TEST_SUITE_P(Values, JvmType,
                         ::testing::Values(JvmTypeCase{L"server", 1}, JvmTypeCase{L"favor_server", 2},
                                           JvmTypeCase{L"", 0}, JvmTypeCase{L"client", 0},
                                           JvmTypeCase{L"Server", 0}, JvmTypeCase{L"SERVER", 0},
                                           JvmTypeCase{L"server ", 0}, JvmTypeCase{L"Favor_server", 0}));

// currentFavorMode is the input state and favorMode the state expected afterwards, because the
// result can depend on the mode in force before.
struct SourceCase {
    std::wstring value;
    bool currentFavorMode;
    bool jdkPreferred;
    bool jrePreferred;
    bool favorMode;
};

class JvmSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(JvmSource, SetsTheThreeFlagsByItsTable) {
    const SourceCase& c = GetParam();
    // The mode goes in as an argument and comes back in the result, so the caller has to store it
    // for the setting to take effect.
    RuntimeKinds kinds = runtimeKindsOf(c.value, c.currentFavorMode);
    EXPECT_EQ(kinds.jdkPreferred, c.jdkPreferred) << ::testing::PrintToString(c.value);
    EXPECT_EQ(kinds.jrePreferred, c.jrePreferred) << ::testing::PrintToString(c.value);
    EXPECT_EQ(kinds.favorMode, c.favorMode) << ::testing::PrintToString(c.value);
}

// Rows with a named source start from the opposite favorMode, so a function that left the flag
// alone would fail: favor_JRE goes from false to true, only_JDK from true to false. The empty text
// is tried with both states to show that it keeps either one.
INSTANTIATE_TEST_SUITE_P(
    Values, JvmSource,
    ::testing::Values(
        // An empty value leaves favorMode as it was.
        SourceCase{L"", true, true, true, true}, SourceCase{L"", false, true, true, false},
        SourceCase{L"favor_JRE", false, false, true, true}, SourceCase{L"favor_JDK", false, true, false, true},
        SourceCase{L"only_JDK", true, true, false, false}, SourceCase{L"only_JRE", true, false, true, false},
        // Exact words: anything else clears all three.
        SourceCase{L"Favor_JRE", true, false, false, false}, SourceCase{L"favor_jre", true, false, false, false},
        SourceCase{L"ONLY_JDK", true, false, false, false}, SourceCase{L"jre", true, false, false, false},
        SourceCase{L" ", true, false, false, false}));

// Allowed and preferred are separate answers for each provider. In these rows a preferred provider
// is also allowed, but not the other way round.
struct ProviderCase {
    std::wstring value;
    bool sunAllowed, sunPreferred, jrockitAllowed, jrockitPreferred, ibmAllowed, ibmPreferred;
};

class VmProvider : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(VmProvider, SetsTheSixFlagsByItsTable) {
    const ProviderCase& c = GetParam();
    ProviderFlags f = providerFlagsOf(c.value);
    // Six checks share this text, so a failure names the provider value as well as the flag that
    // differs.
    std::string name = ::testing::PrintToString(c.value);
    EXPECT_EQ(f.sunAllowed, c.sunAllowed) << name;
    EXPECT_EQ(f.sunPreferred, c.sunPreferred) << name;
    EXPECT_EQ(f.jrockitAllowed, c.jrockitAllowed) << name;
    EXPECT_EQ(f.jrockitPreferred, c.jrockitPreferred) << name;
    EXPECT_EQ(f.ibmAllowed, c.ibmAllowed) << name;
    EXPECT_EQ(f.ibmPreferred, c.ibmPreferred) << name;
}

// A bare provider name allows and prefers that one alone. A favor_ name allows all three and
// prefers one, so favor_ibm still lets Sun and JRockit through. The word any allows all three and
// prefers none, whereas anything is no match and gives the initial values.
INSTANTIATE_TEST_SUITE_P(
    Values, VmProvider,
    ::testing::Values(ProviderCase{L"jrockit", false, false, true, true, false, false},
                      ProviderCase{L"ibm", false, false, false, false, true, true},
                      ProviderCase{L"favor_sun", true, true, true, false, true, false},
                      ProviderCase{L"favor_jrockit", true, false, true, true, true, false},
                      ProviderCase{L"favor_ibm", true, false, true, false, true, true},
                      ProviderCase{L"any", true, false, true, false, true, false},
                      // Letters in any case.
                      ProviderCase{L"IBM", false, false, false, false, true, true},
                      ProviderCase{L"JRockit", false, false, true, true, false, false},
                      ProviderCase{L"Favor_IBM", true, false, true, false, true, true},
                      ProviderCase{L"ANY", true, false, true, false, true, false},
                      // Anything else keeps the initial values: Sun only.
                      ProviderCase{L"", true, true, false, false, false, false},
                      ProviderCase{L"sun", true, true, false, false, false, false},
                      ProviderCase{L"ibm ", true, true, false, false, false, false},
                      ProviderCase{L"favor-ibm", true, true, false, false, false, false},
                      ProviderCase{L"anything", true, true, false, false, false, false}));

// JNI looks classes up by names with slashes, while the settings carry the dotted Java form.
TEST(MainClassName, DotsBecomeSlashes) {
    EXPECT_EQ(jniClassName(L"com.acme.Main"), L"com/acme/Main");
    EXPECT_EQ(jniClassName(L"Main"), L"Main");
    EXPECT_EQ(jniClassName(L""), L"");
    // The replacement is one for one: blanks, doubled dots and a dot at the end are neither
    // trimmed nor rejected, so the length stays the same.
    EXPECT_EQ(jniClassName(L" com..a."), L" com//a/");
    // Slashes already there are kept, and so is the $ that joins an outer class to a nested one.
    EXPECT_EQ(jniClassName(L"com/acme.Outer$Inner"), L"com/acme/Outer$Inner");
}

}  // namespace
