/*
 * Checks how found Java runtimes are ordered, how one is picked, and which registry roots are
 * searched for them. The ranking tests build candidates by hand, sort them in place with rank and
 * compare the order of their homes, which serve as mere labels here. The choice test starts from a
 * list already in ranked order, because choose falls back to its first entry when no preferred
 * version matches. The registry tests walk registryRoots() and rely on its order, so moving or
 * adding a root means changing the expected flag lists and the indices too.
 */
#include <gtest/gtest.h>

#include "runtime/runtime_candidates.h"

namespace {

// Server and preferred default to false, so a test names them only where they matter to the order
// it expects.
RuntimeCandidate candidate(const wchar_t* version, const wchar_t* home, bool server = false, bool preferred = false) {
    RuntimeCandidate c;
    c.version.parse(version, 0);
    c.home = home;
    c.hasServerVm = server;
    c.preferred = preferred;
    return c;
}

// Reduces the sorted candidates to their labels, so that one comparison covers the whole order and
// a failure prints it readably.
std::vector<std::wstring> homes(const std::vector<RuntimeCandidate>& candidates) {
    std::vector<std::wstring> out;
    for (const auto& c : candidates) out.push_back(c.home);
    return out;
}

// Sets just the two preferences that the ranking tests vary; the others keep the defaults of
// SearchPreferences.
SearchPreferences favorMode(bool on, int jvmType = 0) {
    SearchPreferences p;
    p.favorMode = on;
    p.jvmType = jvmType;
    return p;
}

}  // namespace

TEST(RuntimeRanking, HigherVersionFirstWithModernVersionTexts) {
    // Versions compare by number, part by part: 11.0.20 comes before 11.0.2 since 20 is more than
    // 2, and 1.8.0_402 comes last since its first part is 1. A bare 17 needs no further parts to
    // beat both 11s.
    std::vector<RuntimeCandidate> c = {
        candidate(L"1.8.0_402", L"a"), candidate(L"17", L"b"), candidate(L"11.0.20+8", L"c"),
        candidate(L"21.0.2", L"d"), candidate(L"11.0.2", L"e"),
    };
    rank(c, favorMode(true));
    EXPECT_EQ(homes(c), (std::vector<std::wstring>{L"d", L"b", L"c", L"e", L"a"}));
}

TEST(RuntimeRanking, PreferredKindAndProviderOutranksVersionOnlyInFavorMode) {
    std::vector<RuntimeCandidate> c = {candidate(L"17", L"jdk17"), candidate(L"1.8", L"jre8", false, true)};
    // rank sorts in place, so the second run needs its own copy in the original order.
    std::vector<RuntimeCandidate> notFavor = c;
    rank(c, favorMode(true));
    EXPECT_EQ(homes(c), (std::vector<std::wstring>{L"jre8", L"jdk17"}));
    rank(notFavor, favorMode(false));
    EXPECT_EQ(homes(notFavor), (std::vector<std::wstring>{L"jdk17", L"jre8"}));
}

TEST(RuntimeRanking, FavorServerPutsServerVmsFirstButOnlyForThatType) {
    // The server runtime has the lower version, so it can come first only through type 2
    // (favor_server). With type 0 the version decides and 1.8 wins.
    std::vector<RuntimeCandidate> c = {candidate(L"1.8", L"client8"), candidate(L"1.7", L"server7", true)};
    std::vector<RuntimeCandidate> defaultType = c;
    rank(c, favorMode(true, 2));
    EXPECT_EQ(homes(c), (std::vector<std::wstring>{L"server7", L"client8"}));
    rank(defaultType, favorMode(true, 0));
    EXPECT_EQ(homes(defaultType), (std::vector<std::wstring>{L"client8", L"server7"}));
}

TEST(RuntimeRanking, EqualCandidatesKeepDiscoveryOrder) {
    std::vector<RuntimeCandidate> c;
    // Eight candidates equal in everything that ranks them: the order of discovery survives only
    // if the sort is stable. The ninth has no update number and falls behind them.
    for (const wchar_t* home : {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6", L"r7", L"r8"})
        c.push_back(candidate(L"1.8.0_201", home));
    c.push_back(candidate(L"1.8", L"older"));
    rank(c, favorMode(true));
    EXPECT_EQ(homes(c), (std::vector<std::wstring>{L"r1", L"r2", L"r3", L"r4", L"r5", L"r6", L"r7", L"r8", L"older"}));
}

TEST(RuntimeRanking, TwoSubkeysOfOneRuntimeGiveTheDetailedOneFirst) {
    std::vector<RuntimeCandidate> c = {candidate(L"1.8", L"C:\\jre\\"), candidate(L"1.8.0_201", L"C:\\jre\\")};
    rank(c, favorMode(true));
    // Parts a version text leaves out count as 0, so 1.8 is 1, 8, 0, 0 and ranks below 1.8.0_201
    // with its 201 in the fourth part.
    EXPECT_EQ(c[0].version.parts[3], 201);
    EXPECT_EQ(c[1].version.parts[3], 0);
}

TEST(RuntimeChoice, PreferredListOrderOutranksRanking) {
    std::vector<RuntimeCandidate> ranked = {candidate(L"21.0.2", L"21"), candidate(L"17.0.9", L"17"),
                                            candidate(L"1.8.0_402", L"8"), candidate(L"1.7.0_80", L"7")};
    // The list is tried in its own order, so 1.7 before 1.8 picks 7 although 8 ranks higher. An
    // entry matches by the parts it gives: 17 takes 17.0.9, but 1.8.0_401 does not take 1.8.0_402.
    // Entries without a match are passed over, an empty text and 0 match nothing here, and if none
    // is left the top of the ranking is chosen.
    struct Case {
        std::vector<std::wstring> preferred;
        const wchar_t* chosen;
    } cases[] = {
        {{}, L"21"},
        {{L"1.7", L"1.8"}, L"7"},
        {{L"1.6"}, L"21"},
        {{L"1.6", L"17"}, L"17"},
        {{L"1.8.0_402"}, L"8"},
        {{L"1.8.0_401"}, L"21"},
        {{L""}, L"21"},
        {{L"0"}, L"21"},
        {{L"11", L"1.8"}, L"8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.preferred.size()));
        EXPECT_EQ(ranked[choose(ranked, c.preferred)].home, c.chosen);
    }
}

TEST(RegistryRoots, SearchConditionsFollowSourceAndProvider) {
    // Rows: JDK-sun, JRE-sun, JDK-sun (jre\), JRE-sun, JRE-jrockit, JDK-jrockit, JRE-ibm.
    struct Case {
        const char* name;
        SearchPreferences p;
        std::vector<bool> searched;
    };
    // The later sets start as copies of this one and change only what their row is about, so a
    // change here reaches all of them.
    SearchPreferences defaults;  // "JVM Source" empty: both kinds; "VM Provider" absent: Sun only
    defaults.jdkPreferred = defaults.jrePreferred = true;
    SearchPreferences onlyJdk = defaults;
    onlyJdk.jrePreferred = false;
    onlyJdk.favorMode = false;
    SearchPreferences unknownSource = defaults;
    unknownSource.jdkPreferred = unknownSource.jrePreferred = unknownSource.favorMode = false;
    SearchPreferences anyProvider = defaults;
    // Allowed is enough for a root to be searched; preferred is cleared here to show that it is
    // not needed.
    anyProvider.sunPreferred = false;
    anyProvider.jrockitAllowed = anyProvider.ibmAllowed = true;
    SearchPreferences ibmOnly = defaults;
    ibmOnly.sunAllowed = ibmOnly.sunPreferred = false;
    ibmOnly.ibmAllowed = ibmOnly.ibmPreferred = true;

    const Case cases[] = {
        {"defaults", defaults, {true, true, true, true, false, false, false}},
        {"only_JDK", onlyJdk, {true, false, true, false, false, false, false}},
        {"unknown source", unknownSource, {false, false, false, false, false, false, false}},
        {"any provider", anyProvider, {true, true, true, true, true, true, true}},
        {"ibm", ibmOnly, {false, false, false, false, false, false, true}},
    };
    // The rows hold seven flags in root order. With another number of roots they would no longer
    // line up, so the test stops here.
    ASSERT_EQ(registryRoots().size(), 7u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> searched;
        for (const RegistryRoot& root : registryRoots()) searched.push_back(isRootSearched(root, c.p));
        EXPECT_EQ(searched, c.searched);
    }
}

TEST(RegistryRoots, PreferredNeedsPreferredKindAndPreferredProvider) {
    SearchPreferences favorJre;  // "favor_JRE" with Sun preferred
    favorJre.jrePreferred = true;
    std::vector<bool> preferred;
    for (const RegistryRoot& root : registryRoots()) preferred.push_back(isPreferredCandidate(root, favorJre));
    // Both conditions must hold: roots 0 and 2 are Sun but JDK, roots 4 and 6 are JRE but of
    // another provider, which leaves 1 and 3.
    EXPECT_EQ(preferred, (std::vector<bool>{false, true, false, true, false, false, false}));
}

TEST(RegistryRoots, HomeAdjustmentAndFavorServerOnlyWhereTheKeysSayIt) {
    RegistryRoots roots = registryRoots();
    EXPECT_STREQ(roots[2].key, L"Software\\JavaSoft\\Java Development Kit\\");
    EXPECT_TRUE(roots[2].homeInJreFolder);
    EXPECT_TRUE(roots[5].homeInJreFolder);
    EXPECT_FALSE(roots[0].homeInJreFolder);  // the modern JDK key holds the home itself
    // Root 3 turns type 2 (favor_server) into the default 0 but keeps type 1 (server), while root
    // 1 passes type 2 through.
    EXPECT_EQ(jvmTypeForRoot(roots[3], 2), 0);
    EXPECT_EQ(jvmTypeForRoot(roots[3], 1), 1);
    EXPECT_EQ(jvmTypeForRoot(roots[1], 2), 2);
}
