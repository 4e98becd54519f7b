/*
 * Checks the decisions behind class data sharing with plain values, without a VM or real files:
 * which plan a runtime gets, which options carry it out and how the files are named. The archive
 * name ties the parts together. It is built from the runtime, the class path and the launcher's
 * version, and the names of the refusal marker and the complete archive are derived from it. Read
 * the other way, a file's name and size tell whether it is complete, damaged, old or still being
 * written. OldArchives is fed one file at a time and remembers the newest between calls.
 */
#include "vm/class_data_sharing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Size and write time have the same defaults for every entry, so entries made from paths alone
// differ only in the path, and a test can change one property at a time.
struct Entry {
    std::wstring path;
    std::uint64_t size = 1000;
    std::uint64_t writeTime = 42;
};

std::vector<Entry> jars(std::initializer_list<const wchar_t*> paths) {
    std::vector<Entry> entries;
    for (const wchar_t* path : paths) entries.push_back({path});
    return entries;
}

// Feeds the name in the order ArchiveName is used: home and version at construction, then the
// entries in class path order, and the launcher's version last, when finish gives the file name.
std::wstring archiveFileName(const std::wstring& home, const std::wstring& version, const std::vector<Entry>& classPath,
                             const std::wstring& launcherVersion) {
    ArchiveName name(home, version);
    for (const Entry& entry : classPath) name.addClassPathEntry(entry.path, entry.size, entry.writeTime);
    return name.finish(launcherVersion);
}

struct ChoiceCase {
    const char* name;
    int32_t major;
    std::vector<std::wstring> options;
    bool folderOnClassPath;
    bool archiveExists;
    SharingPlan plan;
};

class SharingChoiceTable : public testing::TestWithParam<ChoiceCase> {};

TEST_P(SharingChoiceTable, FollowsTheRuntimeVersionAndTheApplicationsOwnChoice) {
    const ChoiceCase& c = GetParam();
    // Two class path entries. The second value says that they are all jars, so the table's folder
    // flag goes in negated.
    ClassPathSummary classPath{2, !c.folderOnClassPath};
    // The facts not set here keep their defaults, under which a plan is possible. The test of the
    // base archive and the earlier refusal further down changes them one by one.
    SharingFacts facts;
    facts.major = c.major;
    facts.archiveExists = c.archiveExists;

    SharingChoice choice = chooseClassDataSharing(facts, c.options, classPath);

    EXPECT_EQ(choice.plan, c.plan);
    // A reason is given exactly when nothing is added; with any other plan it has to be null.
    EXPECT_EQ(choice.reason == nullptr, c.plan != SharingPlan::none);
}

// Up to version 12 nothing is added, even if an archive exists. From 13 to 18 the archive decides:
// 17 with one uses it, 13 without one writes it at exit. From 19 on the plan is autoCreate either
// way, because the VM then keeps the archive itself. An option of the application's own about
// sharing overrides all this, whether it turns sharing on or off. Case names become part of the
// test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharingChoiceTable,
    testing::Values(
        ChoiceCase{"UnknownVersion", 0, {}, false, false, SharingPlan::none},
        ChoiceCase{"Java8", 8, {}, false, false, SharingPlan::none},
        ChoiceCase{"Java11", 11, {}, false, false, SharingPlan::none},
        ChoiceCase{"Java12", 12, {}, false, true, SharingPlan::none},
        ChoiceCase{"Java13WithoutArchive", 13, {}, false, false, SharingPlan::writeAtExit},
        ChoiceCase{"Java17WithArchive", 17, {}, false, true, SharingPlan::useArchive},
        ChoiceCase{"Java18WithoutArchive", 18, {L"-Xmx512m"}, false, false, SharingPlan::writeAtExit},
        ChoiceCase{"Java19", 19, {}, false, false, SharingPlan::autoCreate},
        ChoiceCase{"Java21WithArchive", 21, {}, false, true, SharingPlan::autoCreate},
        ChoiceCase{"Java25", 25, {}, false, false, SharingPlan::autoCreate},
        ChoiceCase{"FolderOnTheClassPath", 17, {}, true, true, SharingPlan::none},
        ChoiceCase{"OwnXshare", 17, {L"-Xshare:off"}, false, true, SharingPlan::none},
        ChoiceCase{"OwnSharedArchiveFile", 21, {L"-XX:SharedArchiveFile=C:\\a.jsa"}, false, false, SharingPlan::none},
        ChoiceCase{"OwnArchiveClassesAtExit", 17, {L"-XX:ArchiveClassesAtExit=a.jsa"}, false, false,
                   SharingPlan::none},
        ChoiceCase{"OwnAutoCreateTurnedOff", 21, {L"-XX:-AutoCreateSharedArchive"}, false, false, SharingPlan::none},
        ChoiceCase{"OwnAotCache", 25, {L"-XX:AOTCache=app.aot"}, false, false, SharingPlan::none},
        ChoiceCase{"OwnAotMode", 25, {L"-XX:AOTMode=record", L"-XX:AOTConfiguration=app.conf"}, false, false,
                   SharingPlan::none},
        ChoiceCase{"OwnFlagWithoutValue", 17, {L"-XX:-ArchiveClassesAtExit"}, false, true, SharingPlan::none},
        ChoiceCase{"OwnSharingTurnedOff", 21, {L"-XX:-UseSharedSpaces"}, false, false, SharingPlan::none},
        ChoiceCase{"OwnDumpInfoRecording", 17, {L"-XX:+RecordDynamicDumpInfo"}, false, false, SharingPlan::none},
        // With these a VM refuses to dump and ends as it starts.
        ChoiceCase{"JavaAgent", 17, {L"-Xmx1g", L"-javaagent:C:\\agent.jar=x"}, false, false, SharingPlan::none},
        ChoiceCase{"JavaAgentOnAKeptArchive", 17, {L"-javaagent:agent.jar"}, false, true, SharingPlan::none},
        ChoiceCase{"JavaAgentOn21", 21, {L"-javaagent:agent.jar"}, false, false, SharingPlan::none},
        ChoiceCase{"NativeAgentByName", 17, {L"-agentlib:jdwp=transport=dt_socket"}, false, false, SharingPlan::none},
        ChoiceCase{"NativeAgentByPath", 19, {L"-agentpath:C:\\x.dll"}, false, false, SharingPlan::none},
        ChoiceCase{"PatchedModule", 17, {L"--patch-module=java.base=C:\\p"}, false, false, SharingPlan::none},
        // Options that only look alike are the application's business, not a choice of sharing.
        ChoiceCase{"LookAlikeProperty", 17, {L"-Dxshare=on", L"-XX:SharedBaseAddress=0"}, false, true,
                   SharingPlan::useArchive},
        ChoiceCase{"LongerFlagName", 17, {L"-XX:SharedArchiveFileX=1", L"-XX:"}, false, true, SharingPlan::useArchive},
        ChoiceCase{"AgentLookAlikes", 17, {L"-Djavaagent:x", L"-javaagentx", L"-XX:+UseSharedSpacesX"}, false, false,
                   SharingPlan::writeAtExit}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Modular jars, alone or in folders, can be archived; an exploded module
// makes the VM refuse to start with the options.
TEST(SharingChoice, ModulePathOfJarsCountsAndAnExplodedModuleAddsNothing) {
    SharingFacts facts;
    facts.major = 17;
    // No class path entry is counted here, so the two module jars alone have to be enough for a
    // plan.
    ClassPathSummary modulesOnly;
    modulesOnly.moduleJars = 2;
    EXPECT_EQ(chooseClassDataSharing(facts, {}, modulesOnly).plan, SharingPlan::writeAtExit);
    // The class path's one jar would be enough by itself; the last value, false, marks the module
    // path as holding something else and outweighs it.
    ClassPathSummary exploded{1, true, 1, false};
    SharingChoice choice = chooseClassDataSharing(facts, {}, exploded);
    EXPECT_EQ(choice.plan, SharingPlan::none);
    EXPECT_STREQ(choice.reason, L"a module path entry is neither a jar file nor a folder of jar files");
}

TEST(SharingChoice, EmptyClassPathAddsNothing) {
    SharingFacts facts;
    // Version 17 would otherwise get a plan, so it is the empty class path that leads to none.
    facts.major = 17;
    EXPECT_EQ(chooseClassDataSharing(facts, {}, ClassPathSummary{}).plan, SharingPlan::none);
}

// Without the runtime's own archive a VM can neither write nor map a
// dynamic one, and one that ended during its creation with the options
// would do so again: nothing is added, whatever the version.
TEST(SharingChoice, NoBaseArchiveOrAnEarlierRefusalAddsNothingForAnyVersion) {
    // The versions cover both ways of sharing, writing at exit up to 18 and automatic creation
    // from 19, each with and without an archive.
    for (int32_t major : {13, 17, 18, 19, 25}) {
        for (bool archiveExists : {false, true}) {
            SharingFacts facts;
            facts.major = major;
            facts.archiveExists = archiveExists;
            // Shows first that these facts do lead to a plan. Each check below then changes a
            // single fact, so that fact must be what prevents it.
            EXPECT_NE(chooseClassDataSharing(facts, {}, ClassPathSummary{1, true}).plan, SharingPlan::none) << major;
            SharingFacts noBase = facts;
            noBase.baseArchive = false;
            SharingChoice choice = chooseClassDataSharing(noBase, {}, ClassPathSummary{1, true});
            EXPECT_EQ(choice.plan, SharingPlan::none) << major;
            EXPECT_STREQ(choice.reason, L"the runtime has no classes.jsa");
            SharingFacts refused = facts;
            refused.refusedBefore = true;
            choice = chooseClassDataSharing(refused, {}, ClassPathSummary{1, true});
            EXPECT_EQ(choice.plan, SharingPlan::none) << major;
            EXPECT_STREQ(choice.reason, L"a VM ended during its creation with the options before");
        }
    }
}

TEST(ArchiveFiles, TheMarkerOfARefusalAndTheWritesOfEachProcessAreKnownByName) {
    // Only the extension changes. The digits stay, so a refusal belongs to one runtime, class path
    // and launcher version, and a change in any of them gives a name without a marker.
    EXPECT_EQ(refusedMarkerName(L"app-00000000000000ff.jsa"), L"app-00000000000000ff.refused");
    // A write is recognized only by the full pattern: 16 lower-case hex digits, then a decimal
    // process id that fits 32 bits. 4294967295 is the last id taken; 4294967296 would wrap to 0
    // and look like another process.
    struct Case {
        const wchar_t* file;
        bool writing;
        std::uint32_t process;
    } cases[] = {
        {L"app-00000000000000ff.jsa.77.part", true, 77},
        {L"app-0123456789abcdef.jsa.4294967295.part", true, 4294967295u},
        {L"app-0123456789abcdef.jsa.0.part", true, 0},
        {L"app-0123456789abcdef.jsa.4294967296.part", false, 0},  // no process has that id
        {L"app-0123456789abcdef.jsa..part", false, 0},
        {L"app-0123456789abcdef.jsa.-5.part", false, 0},
        {L"app-0123456789abcdef.jsa.7a.part", false, 0},
        {L"app-0123456789ABCDEF.jsa.7.part", false, 0},
        {L"app-0123456789abcde.jsa.7.part", false, 0},
        {L"app-0123456789abcdef.jsa.7.parts", false, 0},
        {L"app-0123456789abcdef.jsa", false, 0},
        {L"app-0123456789abcdef-0000000000001000.jsa", false, 0},
        {L"app-0123456789abcdef.refused", false, 0},
        {L"notes.7.part", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 12345, so a function that returned true without setting the id would be
        // noticed. After a refusal the value is not looked at.
        std::uint32_t process = 12345;
        std::wstring file = c.file;
        EXPECT_EQ(writingFileProcess(file, process), c.writing) << std::string(file.begin(), file.end());
        if (c.writing) {
            EXPECT_EQ(process, c.process) << std::string(file.begin(), file.end());
        }
    }
}

// Only the end of the text counts, and nothing is looked up on disk. A closing backslash makes it
// a folder's path, and a class path wildcard is no jar either.
TEST(JarName, IsAnyCaseOfDotJarAtTheEnd) {
    EXPECT_TRUE(hasJarName(L"C:\\app\\app.jar"));
    EXPECT_TRUE(hasJarName(L"lib\\Dep.JaR"));
    EXPECT_TRUE(hasJarName(L".jar"));
    EXPECT_FALSE(hasJarName(L"jar"));
    EXPECT_FALSE(hasJarName(L"C:\\app\\classes"));
    EXPECT_FALSE(hasJarName(L"C:\\app\\app.jar\\"));
    EXPECT_FALSE(hasJarName(L"C:\\app\\app.zip"));
    EXPECT_FALSE(hasJarName(L"C:\\app\\app_jar"));
    EXPECT_FALSE(hasJarName(L"C:\\lib\\*"));
}

TEST(SharingOptions, NameTheArchiveTheWayTheVersionNeedsAndKeepTheVmQuiet) {
    const std::wstring archive = L"C:\\Users\\u\\AppData\\Local\\App\\app-0123456789abcdef.jsa";
    // A VM that dumps at exit gets this name, not the archive's, so a write that is cut short
    // never leaves a file under the archive's own name.
    const std::wstring writing = archive + L".1234.part";
    // With -Xshare:auto a VM goes on without the archive if it cannot map it. The two log options
    // turn off what the VM would otherwise print about sharing into the application's output.
    const std::vector<std::wstring> quiet = {L"-Xshare:auto", L"-Xlog:cds=off", L"-Xlog:cds+dynamic=off"};
    // Puts the plan's own options in front of the common ones. The lists are compared as vectors,
    // so this order is part of what is expected.
    auto with = [&](std::vector<std::wstring> first) {
        first.insert(first.end(), quiet.begin(), quiet.end());
        return first;
    };
    EXPECT_TRUE(sharingOptions(SharingPlan::none, archive, writing).empty());
    EXPECT_EQ(sharingOptions(SharingPlan::useArchive, archive, writing), with({L"-XX:SharedArchiveFile=" + archive}));
    EXPECT_EQ(sharingOptions(SharingPlan::writeAtExit, archive, writing),
              with({L"-XX:ArchiveClassesAtExit=" + writing}));
    // Here the VM writes and renews the file itself, so it gets the lasting name and the name for
    // writing is not used.
    EXPECT_EQ(sharingOptions(SharingPlan::autoCreate, archive, writing),
              with({L"-XX:+AutoCreateSharedArchive", L"-XX:SharedArchiveFile=" + archive}));
}

TEST(ArchiveFileName, ChangesWithEverythingThatMakesTheRuntimeRefuseAnArchive) {
    const std::vector<Entry> classPath = jars({L"C:\\app\\app.jar", L"C:\\app\\dep.jar"});
    const std::wstring base = archiveFileName(L"C:\\jdk17\\", L"17.0.2", classPath, L"1.0.0.0");
    // "app-" has 4 characters, the digits 16 and ".jsa" 4, so the extension starts at index 20, as
    // checked below.
    ASSERT_EQ(base.size(), 4u + 16u + 4u);
    EXPECT_EQ(base.rfind(L"app-", 0), 0u);
    EXPECT_EQ(base.substr(20), L".jsa");
    EXPECT_EQ(archiveFileName(L"C:\\jdk17\\", L"17.0.2", classPath, L"1.0.0.0"), base) << "stable";

    // Each variant differs from the base in one respect. The reordered one has the same jars, but
    // a runtime accepts an archive only for the class path order it was made with.
    std::vector<Entry> resized = classPath, touched = classPath, reordered = {classPath[1], classPath[0]};
    resized[1].size += 1;
    touched[0].writeTime += 1;
    const std::wstring others[] = {
        archiveFileName(L"C:\\jdk17b\\", L"17.0.2", classPath, L"1.0.0.0"),
        archiveFileName(L"C:\\jdk17\\", L"17.0.3", classPath, L"1.0.0.0"),
        archiveFileName(L"C:\\jdk17\\", L"17.0.2", resized, L"1.0.0.0"),
        archiveFileName(L"C:\\jdk17\\", L"17.0.2", touched, L"1.0.0.0"),
        archiveFileName(L"C:\\jdk17\\", L"17.0.2", reordered, L"1.0.0.0"),
        archiveFileName(L"C:\\jdk17\\", L"17.0.2", jars({L"C:\\app\\app.jar"}), L"1.0.0.0"),
        archiveFileName(L"C:\\jdk17\\", L"17.0.2", classPath, L"1.0.0.1"),
    };
    for (const std::wstring& other : others) EXPECT_NE(other, base);
    // The parts are kept apart: moving text from one to the next is a change.
    EXPECT_NE(archiveFileName(L"C:\\jdk", L"17", {}, L"1"), archiveFileName(L"C:\\jd", L"k17", {}, L"1"));
}

TEST(ArchiveFiles, TheCompleteOneIsKnownByItsSizeAndTheDamagedOneByAnother) {
    const std::wstring name = L"app-00000000000000ff.jsa";
    // The size goes in front of the extension as 16 hex digits, padded with zeros: 3301376 is
    // 0x326000. The next line fills all 16 digits, so a size cut to 32 bits would be noticed.
    EXPECT_EQ(completeArchiveName(name, 3301376), L"app-00000000000000ff-0000000000326000.jsa");
    EXPECT_EQ(completeArchiveName(name, 0x123456789abcdef0ull), L"app-00000000000000ff-123456789abcdef0.jsa");
    // The size in the name is compared with the file's real one only if the first 16 digits are
    // those of the current archive: 0x325fff is one byte short of 0x326000 and makes it damaged.
    // With other digits the file is old, whatever its size. A name that does not fit the pattern
    // exactly is other, and so is the current name without a size.
    struct Case {
        const wchar_t* file;
        std::uint64_t size;
        ArchiveFileKind kind;
    } cases[] = {
        {L"app-00000000000000ff-0000000000326000.jsa", 0x326000, ArchiveFileKind::complete},
        {L"app-00000000000000ff-0000000000326000.jsa", 0x325fff, ArchiveFileKind::damaged},  // cut short
        {L"app-00000000000000ff-0000000000326000.jsa", 0, ArchiveFileKind::damaged},
        {L"app-00000000000000ff.jsa", 0x326000, ArchiveFileKind::other},  // the one a VM of 19 on keeps itself
        {L"app-00000000000000ff.jsa.77.part", 0, ArchiveFileKind::other},  // a write in progress, or cut short
        {L"app-0000000000000001.jsa", 10, ArchiveFileKind::old},
        {L"app-0000000000000002-0000000000000010.jsa", 16, ArchiveFileKind::old},
        {L"app-0000000000000002-0000000000000010.jsa", 3, ArchiveFileKind::old},  // old ones go by age only
        {L"app-00000000000000FF-0000000000326000.jsa", 0x326000, ArchiveFileKind::other},  // not a name we make
        {L"app-00000000000000ff-326000.jsa", 0x326000, ArchiveFileKind::other},
        {L"app-00000000000000ff_0000000000326000.jsa", 0x326000, ArchiveFileKind::other},
        {L"app-XYZ.jsa", 1, ArchiveFileKind::other},
        {L"notes.txt", 1, ArchiveFileKind::other},
    };
    for (const Case& c : cases) {
        std::wstring file = c.file;
        EXPECT_EQ(archiveFileKind(c.file, name, c.size), c.kind) << std::string(file.begin(), file.end());
    }
}

TEST(OldArchives, TheNewestFewStayWhateverTheOrderTheyAreFoundIn) {
    // Write times 10, 30, 20, 5, 40: the three newest are 40, 30 and 20.
    const std::vector<std::pair<std::wstring, std::uint64_t>> found = {
        {L"a", 10}, {L"b", 30}, {L"c", 20}, {L"d", 5}, {L"e", 40}};
    std::vector<std::pair<std::wstring, std::uint64_t>> order = found;
    // next_permutation reaches every order only when it starts from the sorted one; the five files
    // give 120 orders.
    std::sort(order.begin(), order.end());
    do {
        OldArchives old;
        std::vector<std::wstring> gone;
        for (const auto& file : order) {
            // The answer is the file that has to go, which may be the one just offered or an
            // earlier one, and is empty while there is room. In the order a, b, c, d, e the first
            // three stay, d comes straight back with time 5, and e with 40 pushes out a with 10.
            std::wstring name = old.offer(file.first, file.second);
            if (!name.empty()) gone.push_back(name);
        }
        // Which of the two goes first depends on the order they were offered in, so only the set
        // is compared.
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(gone, (std::vector<std::wstring>{L"a", L"d"}));
    } while (std::next_permutation(order.begin(), order.end()));

    OldArchives few;
    EXPECT_EQ(few.offer(L"x", 1), L"");
    EXPECT_EQ(few.offer(L"y", 2), L"");
    EXPECT_EQ(few.offer(L"z", 3), L"") << "three stay";
}

}  // namespace

namespace {

TEST(ArchiveFolderName, IsTheProductsOwnOrOneFromTheExecutablesPath) {
    struct Case {
        const wchar_t* productName;
        const wchar_t* productCode;
        const wchar_t* expected;
    };
    // Characters that Windows forbids in file names, and the tab, become one underscore each, so
    // ?" between D and E gives two. Dots and blanks at the end are dropped, and a product code
    // follows the name after a blank.
    const Case cases[] = {
        {L"Hello App", L"", L"Hello App"},
        {L"Hello App", L"{1234}", L"Hello App {1234}"},
        {L"", L"{1234}", L"{1234}"},
        {L"A/B:C*D?\"E\"<F>|G\\H", L"", L"A_B_C_D__E__F__G_H"},
        {L"Tab\tApp. ", L"", L"Tab_App"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(archiveFolderName(c.productName, c.productCode, L"C:\\app\\app.exe"), c.expected) << c.expected;

    const std::wstring derived = archiveFolderName(L"", L"", L"C:\\Program Files\\App\\app.exe");
    EXPECT_EQ(derived.rfind(L"launcher-", 0), 0u);
    // "launcher-" has 9 characters, and 16 more are derived from the executable's path.
    EXPECT_EQ(derived.size(), 9u + 16u);
    // The product name ".." would lead to the parent folder; it counts as no name, so the path is
    // used instead. The path's case makes no difference, as Windows paths normally ignore it, so
    // starting the same program under another spelling finds the same folder.
    EXPECT_EQ(archiveFolderName(L"..", L"", L"c:\\program files\\app\\APP.EXE"), derived) << "case and dots";
    EXPECT_NE(archiveFolderName(L"", L"", L"C:\\Program Files\\Other\\app.exe"), derived);
}

}  // namespace
