#include "vm/class_data_sharing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<ClassPathFileFacts> jars(std::initializer_list<const wchar_t*> paths) {
    std::vector<ClassPathFileFacts> entries;
    for (const wchar_t* path : paths) {
        ClassPathFileFacts entry;
        entry.path = path;
        entry.isJarFile = true;
        entry.size = 1000;
        entry.writeTime = 42;
        entries.push_back(entry);
    }
    return entries;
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
    std::vector<ClassPathFileFacts> classPath = jars({L"C:\\app\\app.jar", L"C:\\app\\lib\\dep.JAR"});
    if (c.folderOnClassPath) classPath[1].isJarFile = false;

    SharingChoice choice = chooseClassDataSharing(c.major, c.options, classPath, c.archiveExists);

    EXPECT_EQ(choice.plan, c.plan);
    EXPECT_EQ(choice.reason == nullptr, c.plan != SharingPlan::none);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharingChoiceTable,
    testing::Values(
        ChoiceCase{"UnknownVersion", 0, {}, false, false, SharingPlan::none},
        ChoiceCase{"Java8", 8, {}, false, false, SharingPlan::none},
        ChoiceCase{"Java12", 12, {}, false, true, SharingPlan::none},
        ChoiceCase{"Java13WithoutArchive", 13, {}, false, false, SharingPlan::writeAtExit},
        ChoiceCase{"Java17WithArchive", 17, {}, false, true, SharingPlan::useArchive},
        ChoiceCase{"Java18WithoutArchive", 18, {L"-Xmx512m"}, false, false, SharingPlan::writeAtExit},
        ChoiceCase{"Java19", 19, {}, false, false, SharingPlan::autoCreate},
        ChoiceCase{"Java21WithArchive", 21, {}, false, true, SharingPlan::autoCreate},
        ChoiceCase{"FolderOnTheClassPath", 17, {}, true, true, SharingPlan::none},
        ChoiceCase{"OwnXshare", 17, {L"-Xshare:off"}, false, true, SharingPlan::none},
        ChoiceCase{"OwnSharedArchiveFile", 21, {L"-XX:SharedArchiveFile=C:\\a.jsa"}, false, false, SharingPlan::none},
        ChoiceCase{"OwnArchiveClassesAtExit", 17, {L"-XX:ArchiveClassesAtExit=a.jsa"}, false, false,
                   SharingPlan::none},
        ChoiceCase{"OwnAutoCreateTurnedOff", 21, {L"-XX:-AutoCreateSharedArchive"}, false, false, SharingPlan::none},
        ChoiceCase{"OwnAotCache", 25, {L"-XX:AOTCache=app.aot"}, false, false, SharingPlan::none},
        // Options that only look alike are the application's business, not a choice of sharing.
        ChoiceCase{"LookAlikeProperty", 17, {L"-Dxshare=on", L"-XX:SharedBaseAddress=0"}, false, true,
                   SharingPlan::useArchive}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(SharingChoice, EmptyClassPathAddsNothing) {
    EXPECT_EQ(chooseClassDataSharing(17, {}, {}, false).plan, SharingPlan::none);
}

TEST(SharingOptions, NameTheArchiveTheWayTheVersionNeedsAndKeepTheVmQuiet) {
    const std::wstring archive = L"C:\\Users\\u\\AppData\\Local\\App\\app-0123456789abcdef.jsa";
    const std::wstring writing = archive + L".1234.part";
    const std::vector<std::wstring> quiet = {L"-Xshare:auto", L"-Xlog:cds=off", L"-Xlog:cds+dynamic=off"};
    auto with = [&](std::vector<std::wstring> first) {
        first.insert(first.end(), quiet.begin(), quiet.end());
        return first;
    };
    EXPECT_TRUE(sharingOptions(SharingPlan::none, archive, writing).empty());
    EXPECT_EQ(sharingOptions(SharingPlan::useArchive, archive, writing), with({L"-XX:SharedArchiveFile=" + archive}));
    EXPECT_EQ(sharingOptions(SharingPlan::writeAtExit, archive, writing),
              with({L"-XX:ArchiveClassesAtExit=" + writing}));
    EXPECT_EQ(sharingOptions(SharingPlan::autoCreate, archive, writing),
              with({L"-XX:+AutoCreateSharedArchive", L"-XX:SharedArchiveFile=" + archive}));
}

TEST(ArchiveFileName, ChangesWithEverythingThatMakesTheRuntimeRefuseAnArchive) {
    const std::vector<ClassPathFileFacts> classPath = jars({L"C:\\app\\app.jar", L"C:\\app\\dep.jar"});
    const std::wstring base = archiveFileName(L"C:\\jdk17\\", L"17.0.2", classPath, L"1.0.0.0");
    ASSERT_EQ(base.size(), 4u + 16u + 4u);
    EXPECT_EQ(base.rfind(L"app-", 0), 0u);
    EXPECT_EQ(base.substr(20), L".jsa");
    EXPECT_EQ(archiveFileName(L"C:\\jdk17\\", L"17.0.2", classPath, L"1.0.0.0"), base) << "stable";

    std::vector<ClassPathFileFacts> resized = classPath, touched = classPath, reordered = {classPath[1], classPath[0]};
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

TEST(StaleArchives, AreTheProductsOtherArchivesBeyondTheNewestFew) {
    const std::wstring current = L"app-00000000000000ff.jsa";
    std::vector<ArchiveFile> listing = {
        {current, 1},
        {L"app-0000000000000001.jsa", 10},
        {L"app-0000000000000002.jsa", 30},
        {L"app-0000000000000003.jsa", 20},
        {L"app-0000000000000004.jsa", 5},
        {L"app-0000000000000005.jsa.77.part", 1},  // a write in progress, or cut short: not ours to judge here
        {L"app-XYZ.jsa", 1},
        {L"notes.txt", 1},
        {L"app-00000000000000AB.jsa", 1},  // upper case: not a name the launcher makes
    };
    std::vector<std::wstring> stale = staleArchives(listing, current, 2);
    std::sort(stale.begin(), stale.end());
    EXPECT_EQ(stale, (std::vector<std::wstring>{L"app-0000000000000001.jsa", L"app-0000000000000004.jsa"}));
    EXPECT_TRUE(staleArchives(listing, current, 10).empty());
    EXPECT_EQ(staleArchives(listing, current, 0).size(), 4u);
}

}  // namespace

namespace {

TEST(ArchiveFolderName, IsTheProductsOwnOrOneFromTheExecutablesPath) {
    struct Case {
        const wchar_t* productName;
        const wchar_t* productCode;
        const wchar_t* expected;
    };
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
    EXPECT_EQ(derived.size(), 9u + 16u);
    EXPECT_EQ(archiveFolderName(L"..", L"", L"c:\\program files\\app\\APP.EXE"), derived) << "case and dots";
    EXPECT_NE(archiveFolderName(L"", L"", L"C:\\Program Files\\Other\\app.exe"), derived);
}

}  // namespace
