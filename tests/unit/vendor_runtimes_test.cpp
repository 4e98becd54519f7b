// The versions and kinds of runtimes found under vendor registry keys, and
// how they rank among the JavaSoft ones.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/vendor_runtimes.h"

namespace {

// Always writes all four parts, so parts that were missing in the input show the value they were
// filled with: "17" parsed with 0 prints as 17.0.0.0.
std::wstring printed(const JavaVersion& v) {
    std::wstring out;
    for (int i = 0; i < 4; ++i) out += (i ? L"." : L"") + std::to_wstring(v.parts[i]);
    return out;
}

TEST(VendorVersions, SubkeyNamesOfEveryVendorGiveTheirVersion) {
    const struct {
        const wchar_t* name;
        const wchar_t* version;
    } cases[] = {
        {L"21.0.2.13", L"21.0.2.13"},  // Temurin, Microsoft, Semeru
        {L"zulu-21", L"21.0.0.0"},      {L"zulu-21-jre", L"21.0.0.0"},
        {L"jdk-17", L"17.0.0.0"},       {L"jre-17", L"17.0.0.0"},
        {L"17", L"17.0.0.0"},           // Oracle's JavaSoft\JDK\17
        {L"1.8.0_402", L"1.8.0.402"},
    };
    for (const auto& c : cases) {
        // The second argument of parse fills the parts the text doesn't give. Versions and lower
        // limits use 0, upper limits use 65535. Letters before the first digit are skipped, and an
        // underscore separates parts as a dot does.
        JavaVersion v;
        EXPECT_TRUE(v.parse(c.name, 0)) << c.name;
        EXPECT_EQ(printed(v), c.version) << c.name;
    }
    JavaVersion none;
    EXPECT_FALSE(none.parse(L"zulu-latest", 0)) << "a name without digits holds no version";
}

// The key counts only at the start of a line, so a leading space hides it, while a UTF-8 byte
// order mark before the first line does not. An empty or missing value is reported as not found.
// Both kinds of line end work, as does a last line without one.
TEST(VendorVersions, ReleaseFileLineIsFoundAmongTheOthers) {
    const struct {
        const char* text;
        bool found;
        const wchar_t* version;
    } cases[] = {
        {"IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"21.0.2\"\nOS_NAME=\"Windows\"\n", true, L"21.0.2.0"},
        {"JAVA_VERSION=\"1.8.0_402\"\r\nOS_ARCH=\"amd64\"\r\n", true, L"1.8.0.402"},
        // The date line comes first in some files and must not be taken for the version.
        {"JAVA_VERSION_DATE=\"2024-01-16\"\nJAVA_VERSION=\"17.0.10\"", true, L"17.0.10.0"},
        {"JAVA_VERSION_DATE=\"2024-01-16\"\n", false, L"0.0.0.0"},
        {"JAVA_VERSION=\"\"\n", false, L"0.0.0.0"},
        {"JAVA_VERSION=", false, L"0.0.0.0"},
        {"", false, L"0.0.0.0"},
        {" JAVA_VERSION=\"11\"\n", false, L"0.0.0.0"},
        {"\xEF\xBB\xBFJAVA_VERSION=\"21.0.2\"\n", true, L"21.0.2.0"},
        {"\xEF\xBB\xBFIMPLEMENTOR=\"x\"\nJAVA_VERSION=\"17\"\n", true, L"17.0.0.0"},
        {"JAVA_VERSION=\"8.0.402\"\n", true, L"1.8.0.402"},
    };
    for (const auto& c : cases) {
        JavaVersion v = JavaVersion::all(7);
        EXPECT_EQ(parseReleaseVersion(c.text, std::strlen(c.text), v), c.found) << c.text;
        // After a failure the version isn't compared: only the return value is settled for that
        // case.
        if (c.found) {
            EXPECT_EQ(printed(v), c.version) << c.text;
        }
    }
}

TEST(VendorVersions, ReleaseTextIsReadOnlyUpToItsSize) {
    const char text[] = "JAVA_VERSION=\"21.0.2\"";
    JavaVersion v;
    // The key, the equals sign and the opening quote take 14 characters, and "21.0" takes 4 more.
    // The text ends there without a closing quote, and what was read so far still counts.
    ASSERT_TRUE(parseReleaseVersion(text, 18, v));  // cut after "21.0"
    EXPECT_EQ(printed(v), L"21.0.0.0");
}

// Java 8 under vendor keys: the same runtime's "release" file says 1.8.0_402,
// and so must its key, or a "1.8" limit passes it over.
TEST(VendorVersions, SubkeyNamesOfJava8AndOlderComeOutInClassicNumbering) {
    const struct {
        const wchar_t* name;
        // Tells how much the name gave: a full version, just a major number that other sources may
        // refine, or nothing.
        NamedVersion named;
        const wchar_t* version;
    } cases[] = {
        {L"8.0.402.6", NamedVersion::Full, L"1.8.0.402"},     // Temurin
        {L"zulu-8-jre", NamedVersion::MajorOnly, L"1.8.0.0"},  // Zulu
        {L"jdk-8", NamedVersion::MajorOnly, L"1.8.0.0"},       // Liberica
        {L"7.0.80", NamedVersion::Full, L"1.7.0.80"},
        {L"1.8.0_402", NamedVersion::Full, L"1.8.0.402"},      // already classic
        {L"9.0.4", NamedVersion::Full, L"9.0.4.0"},
        {L"21.0.2.13", NamedVersion::Full, L"21.0.2.13"},
        {L"zulu-21", NamedVersion::MajorOnly, L"21.0.0.0"},
        {L"jre-17", NamedVersion::MajorOnly, L"17.0.0.0"},
        {L"zulu-latest", NamedVersion::None, L"0.0.0.0"},
    };
    for (const auto& c : cases) {
        // The 7s must be gone afterwards even for "zulu-latest", so a name without a version
        // resets the output to zeros.
        JavaVersion v = JavaVersion::all(7);
        EXPECT_EQ(parseVendorSubkeyName(c.name, v), c.named) << c.name;
        EXPECT_EQ(printed(v), c.version) << c.name;
    }
    JavaVersion min18, max18, v;
    min18.parse(L"1.8", 0);
    max18.parse(L"1.8", 65535);
    parseVendorSubkeyName(L"8.0.402.6", v);
    EXPECT_TRUE(isWithin(v, min18, max18));
    // A preferred version may be just the leading parts, as here, or the complete number, as in
    // the next line.
    EXPECT_TRUE(matchesPreferred(v, L"1.8"));
    EXPECT_TRUE(matchesPreferred(v, L"1.8.0.402"));
}

TEST(VendorVersions, ClassicNumberingLeavesOtherVersionsAlone) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"8", L"1.8.0.0"}, {L"8.0.402.6", L"1.8.0.402"}, {L"2.1", L"1.2.1.0"}, {L"1.8.0.402", L"1.8.0.402"},
        {L"9", L"9.0.0.0"},  {L"0.5", L"0.5.0.0"},         {L"65535.65535.65535.65535", L"65535.65535.65535.65535"},
    };
    for (const auto& c : cases) {
        JavaVersion v;
        v.parse(c.in, 0);
        EXPECT_EQ(printed(inClassicNumbering(v)), c.out) << c.in;
    }
}

// "zulu-21" with 21.0.2 in its values or release file is 21.0.2.
TEST(VendorVersions, OnlyTheSameMajorWithMoreRefinesAMajorOnlyName) {
    const struct {
        const wchar_t* name;
        const wchar_t* other;
        bool refines;
    } cases[] = {
        {L"zulu-21", L"21.0.2", true},   {L"zulu-21", L"21", false},       {L"zulu-21", L"22.0.1", false},
        {L"zulu-21", L"2.1", false},     {L"zulu-8-jre", L"1.8.0.402", true}, {L"jdk-8", L"1.8", false},
        {L"jdk-8", L"8.0.402", false},   {L"jdk-17", L"17.0.0.1", true},
    };
    for (const auto& c : cases) {
        JavaVersion fromName, other;
        parseVendorSubkeyName(c.name, fromName);
        other.parse(c.other, 0);
        EXPECT_EQ(refinesMajorOnly(fromName, other), c.refines) << c.name << " " << c.other;
    }
}

TEST(VendorVersions, UnknownVersionOnlyWhenBothLimitsAreAny) {
    JavaVersion any0 = JavaVersion::all(0), anyMax = JavaVersion::all(65535), v8, v17;
    v8.parse(L"1.8", 0);
    v17.parse(L"17", 65535);
    EXPECT_TRUE(admitsUnknownVersion(any0, anyMax));
    EXPECT_FALSE(admitsUnknownVersion(v8, anyMax));
    EXPECT_FALSE(admitsUnknownVersion(any0, v17));
    EXPECT_FALSE(admitsUnknownVersion(any0, any0)) << "an absent maximum admits nothing above 0.0.0.0";
}

TEST(VendorRoots, KeysValuesAndKindsOfEachVendor) {
    std::vector<std::wstring> keys;
    for (const VendorRoot& root : vendorRoots()) keys.push_back(root.key);
    const std::vector<std::wstring> expected = {
        L"SOFTWARE\\Eclipse Adoptium\\JDK\\", L"SOFTWARE\\Eclipse Adoptium\\JRE\\",
        L"SOFTWARE\\Eclipse Foundation\\JDK\\", L"SOFTWARE\\Eclipse Foundation\\JRE\\",
        L"SOFTWARE\\AdoptOpenJDK\\JDK\\", L"SOFTWARE\\AdoptOpenJDK\\JRE\\",
        L"SOFTWARE\\Microsoft\\JDK\\", L"SOFTWARE\\Azul Systems\\Zulu\\",
        L"SOFTWARE\\BellSoft\\Liberica\\", L"SOFTWARE\\Semeru\\JDK\\", L"SOFTWARE\\Semeru\\JRE\\",
    };
    // Must stop the test on a mismatch: the checks below index the table by position, up to 10,
    // and would otherwise test the wrong vendor or read past the end.
    ASSERT_EQ(keys, expected);
    const VendorRoot* roots = vendorRoots().begin();
    EXPECT_STREQ(roots[0].below, L"\\hotspot\\MSI");
    EXPECT_STREQ(roots[0].homeValue, L"Path");  // "JavaHome" there is a number
    EXPECT_STREQ(roots[7].below, L"");
    EXPECT_STREQ(roots[7].homeValue, L"InstallationPath");
    EXPECT_STREQ(roots[8].homeValue, L"InstallationPath");
    EXPECT_STREQ(roots[9].below, L"\\openj9\\MSI");

    const struct {
        // Position in the list above. Roots 7 and 8 hold JDKs and JREs under one key, so there the
        // subkey name decides the kind: "zulu-21-jre" is a JRE and "zulu-21" a JDK. Elsewhere the
        // root itself settles it. The Semeru roots, 9 and 10, count as IBM, the others tested as
        // Sun.
        int root;
        const wchar_t* name;
        RuntimeKind kind;
        RuntimeProvider provider;
    } kinds[] = {
        {0, L"21.0.2.13", RuntimeKind::Jdk, RuntimeProvider::Sun}, {1, L"21.0.2.13", RuntimeKind::Jre, RuntimeProvider::Sun},
        {6, L"21.0.2.13", RuntimeKind::Jdk, RuntimeProvider::Sun}, {7, L"zulu-21", RuntimeKind::Jdk, RuntimeProvider::Sun},
        {7, L"zulu-21-jre", RuntimeKind::Jre, RuntimeProvider::Sun}, {8, L"jdk-17", RuntimeKind::Jdk, RuntimeProvider::Sun},
        {8, L"jre-17", RuntimeKind::Jre, RuntimeProvider::Sun},     {9, L"17.0.9.9", RuntimeKind::Jdk, RuntimeProvider::Ibm},
        {10, L"17.0.9.9", RuntimeKind::Jre, RuntimeProvider::Ibm},
    };
    for (const auto& k : kinds) {
        RegistryRoot r = asRegistryRoot(roots[k.root], k.name);
        EXPECT_EQ(r.kind, k.kind) << k.root << " " << k.name;
        EXPECT_EQ(r.provider, k.provider) << k.root << " " << k.name;
        EXPECT_FALSE(r.homeInJreFolder);
        EXPECT_FALSE(r.favorServerMeansDefault);
    }
}

TEST(VendorRoots, SearchedAndPreferredLikeTheJavaSoftRootsOfTheirKind) {
    SearchPreferences onlyJre;  // "only_JRE", Sun
    onlyJre.jrePreferred = true;
    // With favorMode off and only JREs preferred, the JDK root below isn't merely ranked lower but
    // not searched at all.
    onlyJre.favorMode = false;
    const VendorRoot* roots = vendorRoots().begin();
    EXPECT_FALSE(isRootSearched(asRegistryRoot(roots[7], L"zulu-21"), onlyJre));
    EXPECT_TRUE(isRootSearched(asRegistryRoot(roots[7], L"zulu-21-jre"), onlyJre));
    EXPECT_TRUE(isPreferredCandidate(asRegistryRoot(roots[8], L"jre-17"), onlyJre));
    EXPECT_FALSE(isRootSearched(asRegistryRoot(roots[10], L"17"), onlyJre)) << "IBM is not allowed by default";
    // Keeps the restriction to JREs and swaps the provider. Roots 10 and 1 both hold JREs, so only
    // the provider can explain the different results.
    SearchPreferences ibm = onlyJre;
    ibm.sunAllowed = ibm.sunPreferred = false;
    ibm.ibmAllowed = ibm.ibmPreferred = true;
    EXPECT_TRUE(isRootSearched(asRegistryRoot(roots[10], L"17"), ibm));
    EXPECT_FALSE(isRootSearched(asRegistryRoot(roots[1], L"17"), ibm));
}

// Oracle's JavaSoft\JDK keys ("17", "21.0.2") and vendor versions rank with
// the old "1.8.0_x" names by their numbers.
TEST(VendorRanking, ModernKeysRankAboveJava8AndByTheirNumbers) {
    // Deliberately out of order, so the expected ranking can't arise from leaving the list alone.
    const wchar_t* names[] = {L"1.8.0_402", L"17", L"21.0.2", L"zulu-11", L"1.8", L"21.0.2.13", L"jre-17"};
    std::vector<RuntimeCandidate> candidates;
    for (const wchar_t* name : names) {
        RuntimeCandidate c;
        c.version.parse(name, 0);
        // The home only carries the name, so the order can be read back after ranking.
        c.home = name;
        candidates.push_back(c);
    }
    SearchPreferences p;
    p.jdkPreferred = p.jrePreferred = true;
    rank(candidates, p);
    std::vector<std::wstring> order;
    for (const RuntimeCandidate& c : candidates) order.push_back(c.home);
    EXPECT_EQ(order, (std::vector<std::wstring>{L"21.0.2.13", L"21.0.2", L"17", L"jre-17", L"zulu-11", L"1.8.0_402",
                                                 L"1.8"}));
    // The result is an index into the ranked list, so ranking must come first. Both Java 8 entries
    // match "1.8", and the higher one is taken.
    EXPECT_EQ(candidates[choose(candidates, {L"1.8"})].home, L"1.8.0_402");
    EXPECT_EQ(candidates[choose(candidates, {L"17"})].home, L"17");
    JavaVersion max8;
    max8.parse(L"1.8", 65535);
    // Index 2 is "17" in the order checked above. Its first part, 17, already exceeds the 1 of the
    // limit, whatever the later parts say.
    EXPECT_FALSE(isWithin(candidates[2].version, JavaVersion::all(0), max8)) << "17 is not below a 1.8 limit";
}

}  // namespace
