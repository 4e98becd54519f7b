// How "Class Path" entries are classified and how matches become class path
// text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/class_path.h"

namespace {

using Kind = ClassPathEntryKind;

struct KindCase {
    std::wstring entry;
    Kind kind;
};

class ClassPathClassification : public ::testing::TestWithParam<KindCase> {};

// Checks two independent answers for each entry: its kind, and whether it is absolute. Neither
// follows from the other, since a wildcard entry can be either.
TEST_P(ClassPathClassification, DecidesSearchOrUncheckedAppend) {
    const std::wstring& entry = GetParam().entry;
    EXPECT_EQ(classifyClassPathEntry(entry), GetParam().kind) << ::testing::PrintToString(entry);
    // Without the wildcard test only drive and network paths are absolute.
    bool absolute = entry.size() >= 2 && (entry[1] == L':' || entry.compare(0, 2, L"\\\\") == 0);
    // The expectation comes from the text, not from the kind: "C:\libs\*.jar" and "lib\*.jar" are
    // both Wildcard, but only the first is absolute. The size test comes first so that entry[1] is
    // not read for "" or "a".
    EXPECT_EQ(isAbsoluteClassPathEntry(entry), absolute) << ::testing::PrintToString(entry);
}

// "*" decides before the drive or network start does, so "C:\libs\*.jar" is Wildcard and not
// Absolute. A colon counts only as the second character: "C:" is Absolute, ":" is Relative.
INSTANTIATE_TEST_SUITE_P(
    Entries, ClassPathClassification,
    ::testing::Values(KindCase{L"app.jar", Kind::Relative}, KindCase{L"lib\\*.jar", Kind::Wildcard},
                      KindCase{L"C:\\libs\\*.jar", Kind::Wildcard}, KindCase{L"\\\\srv\\share\\*.jar", Kind::Wildcard},
                      KindCase{L"*", Kind::Wildcard}, KindCase{L"C:\\libs\\a.jar", Kind::Absolute},
                      KindCase{L"c:rel.jar", Kind::Absolute}, KindCase{L"C:", Kind::Absolute},
                      KindCase{L"\\\\srv\\share\\a.jar", Kind::Network}, KindCase{L"\\\\", Kind::Network},
                      KindCase{L"a", Kind::Relative}, KindCase{L"", Kind::Relative},
                      KindCase{L":", Kind::Relative},
                      KindCase{L"\\lib\\a.jar", Kind::Relative},     // one backslash: relative
                      KindCase{L"..\\lib\\a.jar", Kind::Relative},
                      KindCase{L"lib\\a?.jar", Kind::Relative},      // "?" is no wildcard
                      KindCase{L"C:\\lib\\a?.jar", Kind::Absolute},
                      KindCase{L"/opt/a.jar", Kind::Relative}));

TEST(ClassPathSearchPattern, RelativeEntriesGoBehindTheLauncherFolder) {
    EXPECT_EQ(classPathSearchPattern(L"lib\\*.jar", L"C:\\App"), L"C:\\App\\lib\\*.jar");
    EXPECT_EQ(classPathSearchPattern(L"app.jar", L"C:\\App"), L"C:\\App\\app.jar");
    // A leading backslash is kept: a doubled one, which Windows accepts.
    EXPECT_EQ(classPathSearchPattern(L"\\lib\\*.jar", L"C:\\App"), L"C:\\App\\\\lib\\*.jar");
    // An empty entry still gets the folder and the separator, so the pattern names the folder
    // itself.
    EXPECT_EQ(classPathSearchPattern(L"", L"C:\\App"), L"C:\\App\\");
    // Absolute entries, wildcard or not, come back unchanged and the launcher folder plays no
    // part.
    EXPECT_EQ(classPathSearchPattern(L"C:\\libs\\*.jar", L"C:\\App"), L"C:\\libs\\*.jar");
    EXPECT_EQ(classPathSearchPattern(L"\\\\srv\\s\\*.jar", L"C:\\App"), L"\\\\srv\\s\\*.jar");
}

// The prefix keeps its last separator, because appendClassPathMatch puts the bare file name
// straight behind it.
TEST(ClassPathMatchPrefix, IsTheFolderOfThePattern) {
    EXPECT_EQ(matchPrefixOf(L"C:\\App\\lib\\*.jar"), L"C:\\App\\lib\\");
    EXPECT_EQ(matchPrefixOf(L"\\\\srv\\share\\*.jar"), L"\\\\srv\\share\\");
    EXPECT_EQ(matchPrefixOf(L"C:\\App\\\\lib\\a.jar"), L"C:\\App\\\\lib\\");
    // A pattern that ends in a backslash is the folder as a whole.
    EXPECT_EQ(matchPrefixOf(L"C:\\App\\lib\\"), L"C:\\App\\lib\\\\");
    // Without a slash the prefix ends at the drive's colon and no separator is added. Adding one
    // would turn "C:a.jar", relative to the drive's current folder, into a file in its root.
    EXPECT_EQ(matchPrefixOf(L"C:*.jar"), L"C:");
    // "/" separates as a backslash does, alone or mixed with them.
    EXPECT_EQ(matchPrefixOf(L"C:/libs/*.jar"), L"C:/libs/");
    // Whichever separator comes last ends the prefix: here "/", in the next case the backslash
    // after "x".
    EXPECT_EQ(matchPrefixOf(L"C:\\App\\lib/app.jar"), L"C:\\App\\lib/");
    EXPECT_EQ(matchPrefixOf(L"C:\\App\\lib/x\\*.jar"), L"C:\\App\\lib/x\\");
    EXPECT_EQ(matchPrefixOf(L"\\\\srv\\share/libs/*.jar"), L"\\\\srv\\share/libs/");
    EXPECT_EQ(matchPrefixOf(L"*.jar"), L"");
}

TEST(ClassPathText, MatchesAreJoinedWithTrailingSeparators) {
    // app.jar;lib\*.jar for a launcher at C:\App\run.exe.
    std::wstring classPath;
    appendClassPathMatch(classPath, matchPrefixOf(classPathSearchPattern(L"app.jar", L"C:\\App")), L"app.jar");
    // One prefix, "C:\App\lib\", serves all matches of the pattern.
    std::wstring prefix = matchPrefixOf(classPathSearchPattern(L"lib\\*.jar", L"C:\\App"));
    for (const wchar_t* name : {L"a.jar", L"b.jar"}) appendClassPathMatch(classPath, prefix, name);
    // Each match brings its own ";", the last one too, so appending needs no check for a first or
    // last entry.
    EXPECT_EQ(classPath, L"C:\\App\\app.jar;C:\\App\\lib\\a.jar;C:\\App\\lib\\b.jar;");
}

}  // namespace

// The module path: relative entries behind the launcher's folder, absolute
// and network ones as they stand, no search and no wildcard.
TEST(ModulePathList, RelativeEntriesGoBehindTheLauncherFolderAndAllAreJoined) {
    EXPECT_EQ(modulePathList({L"mods", L"lib\\javafx.base.jar", L"C:\\Shared\\mods", L"\\\\srv\\share\\m.jar"},
                             L"C:\\Program Files\\Demo"),
              L"C:\\Program Files\\Demo\\mods;C:\\Program Files\\Demo\\lib\\javafx.base.jar;C:\\Shared\\mods;"
              L"\\\\srv\\share\\m.jar");
    EXPECT_EQ(modulePathList({L"", L"mods", L""}, L"C:\\App"), L"C:\\App\\mods");
    EXPECT_EQ(modulePathList({L"mods\\*"}, L"C:\\App"), L"C:\\App\\mods\\*") << "no search: the VM says what it makes of it";
    EXPECT_EQ(modulePathList({}, L"C:\\App"), L"");
}
