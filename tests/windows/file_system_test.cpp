// File-system helpers on real files: the find-first object with its long-path
// prefixes, the existence tests and the creation of folders for a file.
// Network paths use a share that Wine serves from the prefix's
// dosdevices\unc folder; those tests are skipped elsewhere.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cwctype>
#include <string>
#include <vector>

#include "settings/file_system.h"
#include "settings_test_support.h"

using namespace settings_test;

namespace {

// --- network paths as the system sees them -------------------------------------

TEST(NetworkPathTest, PortableTestAgreesWithTheSystem) {
    // Paths that carry the local long-path prefix are left out: Wine's UNC
    // test calls every "\\?\" path a network path, Windows only "\\?\UNC\".
    // The helpers never ask about such a path before they look for the
    // prefix (see FileFinderTest.AlreadyPrefixedPathsAreSearchedUnchanged).
    const wchar_t* paths[] = {L"\\\\srv\\share\\f.txt", L"\\\\srv", L"\\\\", L"\\\\srv\\", L"\\\\.\\pipe\\name",
                              L"\\\\.\\C:", L"\\\\?\\UNC\\srv\\share", L"\\\\?\\UNC\\srv", L"C:\\a\\b", L"C:",
                              L"\\a\\b", L"\\", L"", L"a\\\\b", L"//srv/share", L"\\/srv", L"/\\srv",
                              L"logs\\out.txt", L"\\\\srv/share", L"\\\\ srv"};
    // Both sides are reduced to bool, because PathIsUNCW returns a BOOL. EXPECT lets the loop go
    // on, so one run reports every path on which the two disagree.
    for (const wchar_t* path : paths)
        EXPECT_EQ(isNetworkPath(path), PathIsUNCW(path) != FALSE) << ::testing::PrintToString(std::wstring(path));
}

// A share \\<server>\share under Wine: dosdevices\unc\<server>\share in the prefix.
class WineShare {
public:
    // Each early return leaves server_ empty, which is how available() learns that there is no
    // share to test with.
    WineShare() {
        if (!runsUnderWine()) return;
        wchar_t prefix[MAX_PATH];
        // The call returns the length without the terminator on success, 0 for a missing variable
        // and the size it would need when the buffer is too small. Only a length from 1 to
        // MAX_PATH - 1 therefore means that prefix holds the value.
        DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
        std::wstring unix;
        if (length > 0 && length < MAX_PATH) {
            unix.assign(prefix, length);
        } else {
            length = GetEnvironmentVariableW(L"HOME", prefix, MAX_PATH);
            if (length == 0 || length >= MAX_PATH) return;
            unix.assign(prefix, length);
            unix += L"/.wine";
        }
        std::wstring root = L"Z:" + unix + L"/dosdevices/unc";
        for (wchar_t& c : root)
            if (c == L'/') c = L'\\';
        if (!isFolder(root.substr(0, root.size() - 4))) return;
        // CreateDirectoryW also fails when the folder exists, so the flag is set only if this
        // object made it, and only then does the destructor take it away.
        createdUncFolder_ = CreateDirectoryW(root.c_str(), nullptr) != FALSE;
        // The process id keeps test programs that run at the same time from sharing a server
        // folder.
        server_ = L"settingssrv" + std::to_wstring(GetCurrentProcessId());
        serverFolder_ = root + L"\\" + server_;
        uncFolder_ = root;
        // On failure only server_ is cleared. serverFolder_ keeps its value, so that the
        // destructor still removes a server folder left without its share.
        if (!CreateDirectoryW(serverFolder_.c_str(), nullptr) ||
            !CreateDirectoryW((serverFolder_ + L"\\share").c_str(), nullptr))
            server_.clear();
    }
    ~WineShare() {
        // The server's tree has to go first: RemoveDirectoryW takes only an empty folder. If
        // another process still has a server folder in unc, that call fails and unc stays.
        if (!serverFolder_.empty()) removeTree(serverFolder_);
        if (createdUncFolder_) RemoveDirectoryW(uncFolder_.c_str());
    }
    bool available() const { return !server_.empty(); }
    // \\<server>\share
    std::wstring share() const { return L"\\\\" + server_ + L"\\share"; }

private:
    // Empty means that there is no usable share; tests ask available() before they call share().
    std::wstring server_;
    std::wstring serverFolder_;
    std::wstring uncFolder_;
    bool createdUncFolder_ = false;
};

// Creates the folders of a long path one by one through the long-path prefix.
void createLongFolders(const std::wstring& base, const std::vector<std::wstring>& names) {
    std::wstring path = base;
    for (const std::wstring& name : names) {
        // CreateDirectoryW makes only the last component, so the levels have to come in order from
        // the top. Its result is not looked at: a level that exists already is fine, and callers
        // notice a real failure when they write into the deepest folder or test for it.
        path += L"\\" + name;
        CreateDirectoryW(longForm(path).c_str(), nullptr);
    }
}

// --- FileFinder -------------------------------------------------------------------

class FileFinderTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so each test can rely on f.txt being
    // there.
    void SetUp() override { ASSERT_TRUE(writeText(folder / L"f.txt", L"x")); }
    TempFolder folder;
};

TEST_F(FileFinderTest, FindsAnEntryAndTheFolderThatHoldsIt) {
    FileFinder finder;
    // The root is the folder without a trailing backslash, ready for "\\" and a name to be
    // appended.
    ASSERT_TRUE(finder.findFile(folder / L"f.txt"));
    EXPECT_TRUE(finder.found);
    EXPECT_EQ(finder.root, folder.path());
    EXPECT_STREQ(finder.findData.cFileName, L"f.txt");

    // With a pattern the root is still the part before the last separator, the same as for a plain
    // name.
    ASSERT_TRUE(finder.findFile(folder / L"*.txt"));
    EXPECT_EQ(finder.root, folder.path());

    // The root is the full path, with "/" cut like "\".
    std::wstring forward = folder.path() + L"/f.txt";
    ASSERT_TRUE(finder.findFile(forward));
    EXPECT_EQ(finder.root, folder.path());
}

TEST_F(FileFinderTest, AMissingEntryClearsTheEarlierResult) {
    FileFinder finder;
    // The same object is used for both searches on purpose: the failed one has to reset found,
    // root and the handle that the successful one filled.
    ASSERT_TRUE(finder.findFile(folder / L"f.txt"));
    EXPECT_FALSE(finder.findFile(folder / L"missing.txt"));
    EXPECT_FALSE(finder.found);
    EXPECT_EQ(finder.root, L"");
    EXPECT_FALSE(finder.findHandle.valid());
    EXPECT_FALSE(finder.findFile(folder / L"no folder\\f.txt"));
}

TEST_F(FileFinderTest, WithoutANameSearchesTheCurrentFolder) {
    // This object lives only for the test body and so ends before the fixture's folder does;
    // Windows does not remove a folder that is a process's current directory.
    ScopedCurrentDirectory current(folder.path());
    FileFinder finder;
    ASSERT_TRUE(finder.findFile());
    EXPECT_EQ(finder.root, folder.path());
    // A bare name gives the full path of the current folder as root, not an empty string.
    ASSERT_TRUE(finder.findFile(L"f.txt"));
    EXPECT_EQ(finder.root, folder.path());
}

TEST_F(FileFinderTest, NamesOf32767CharactersFailAtOnce) {
    FileFinder finder;
    // An arbitrary marker: if it is still the last error after the call, the name was refused
    // before any system call could fail and replace it.
    SetLastError(4321);
    EXPECT_FALSE(finder.findFile(folder.path() + L"\\" + std::wstring(32767, L'a')));
    EXPECT_EQ(GetLastError(), 4321u);
    EXPECT_FALSE(finder.found);
}

TEST_F(FileFinderTest, LongLocalPathsAreFound) {
    // Each name stays below the usual limit of 255 characters for one component; only the whole
    // path gets long.
    std::vector<std::wstring> names{std::wstring(120, L'p'), std::wstring(120, L'q')};
    createLongFolders(folder.path(), names);
    std::wstring deep = folder.path() + L"\\" + names[0] + L"\\" + names[1];
    ASSERT_TRUE(writeText(deep + L"\\long.txt", L"x"));
    // Two names with their backslashes add 242 characters and "\long.txt" adds 9, so the path
    // reaches 260 if the temporary folder's path has at least 9. The check keeps the test from
    // passing on a path that needs no prefix.
    ASSERT_GE(deep.size() + 9, 260u);
    FileFinder finder;
    ASSERT_TRUE(finder.findFile(deep + L"\\long.txt"));
    // The root comes back in the caller's form, without the prefix that the search needed.
    EXPECT_EQ(finder.root, deep);
    EXPECT_TRUE(fileExists(longForm(deep + L"\\long.txt")));
}

// With the prefix the system takes the path as it stands, so a "." component
// is no longer resolved: that shows exactly where the prefix starts.
TEST_F(FileFinderTest, PrefixStartsAt260Characters) {
    // The "\.\" adds two characters more than a plain backslash. With a folder path of 40
    // characters head has 43, so the names get 216 and 217 characters, while the files' plain
    // paths have only 257 and 258.
    std::wstring head = folder.path() + L"\\.\\";
    std::wstring name259(259 - head.size(), L'n');
    std::wstring name260(260 - head.size(), L'm');
    // Both files are written through the plain path without ".", which is below 260 characters, so
    // creating them does not depend on the prefix.
    ASSERT_TRUE(writeText(folder / name259, L"x"));
    ASSERT_TRUE(writeText(folder / name260, L"x"));
    ASSERT_EQ((head + name259).size(), 259u);
    ASSERT_EQ((head + name260).size(), 260u);

    FileFinder finder;
    EXPECT_TRUE(finder.findFile(head + name259)) << "259 characters: searched as given";
    EXPECT_FALSE(finder.findFile(head + name260)) << "260 characters: searched with the prefix";
    // The file is there: its plain path has 258 characters and is searched without the prefix. The
    // failure just before comes from the "." alone.
    EXPECT_TRUE(finder.findFile(folder / name260));
    // The existence test adds no prefix.
    EXPECT_TRUE(fileExists(head + name260));
}

TEST_F(FileFinderTest, AlreadyPrefixedPathsAreSearchedUnchanged) {
    std::vector<std::wstring> names{std::wstring(150, L'y'), std::wstring(150, L'z')};
    createLongFolders(folder.path(), names);
    std::wstring deep = folder.path() + L"\\" + names[0] + L"\\" + names[1];
    ASSERT_TRUE(writeText(deep + L"\\f.txt", L"x"));
    FileFinder finder;
    // The path is longer than 260 characters and has its prefix already; a second one in front
    // would make it invalid.
    ASSERT_TRUE(finder.findFile(L"\\\\?\\" + deep + L"\\f.txt"));
    // A prefix that the caller passed stays in the root, unlike one that the search adds itself.
    EXPECT_EQ(finder.root, L"\\\\?\\" + deep);
    ASSERT_TRUE(finder.findFile(L"\\\\?\\" + folder.path() + L"\\f.txt"));
}

TEST(FileFinderNetworkTest, LongNetworkPathsAreSearchedWithTheNetworkPrefix) {
    WineShare share;
    // GTEST_SKIP returns from the test, so nothing below runs without a share.
    if (!share.available()) GTEST_SKIP() << "needs a share served by Wine";
    std::vector<std::wstring> names{std::wstring(150, L'r'), std::wstring(150, L's')};
    createLongFolders(share.share(), names);
    std::wstring deep = share.share() + L"\\" + names[0] + L"\\" + names[1];
    ASSERT_TRUE(writeText(deep + L"\\f.txt", L"x"));
    FileFinder finder;
    ASSERT_TRUE(finder.findFile(deep + L"\\f.txt"));
    EXPECT_EQ(finder.root, deep);
    // substr(2) drops the two leading backslashes, which turns "\\srv\share" into
    // "\\?\UNC\srv\share".
    ASSERT_TRUE(finder.findFile(L"\\\\?\\UNC\\" + deep.substr(2) + L"\\f.txt"));

    // As for local paths, a "." component shows where the prefix starts.
    std::wstring head = share.share() + L"\\.\\";
    std::wstring name259(259 - head.size(), L'n');
    std::wstring name260(260 - head.size(), L'm');
    ASSERT_TRUE(writeText(share.share() + L"\\" + name259, L"x"));
    ASSERT_TRUE(writeText(share.share() + L"\\" + name260, L"x"));
    EXPECT_TRUE(finder.findFile(head + name259));
    // The root is the resolved full path: the "." component has gone from it.
    EXPECT_EQ(finder.root, share.share());
    EXPECT_FALSE(finder.findFile(head + name260));

    EXPECT_FALSE(finder.findFile(share.share() + L"\\missing.txt"));
}

// --- existence tests --------------------------------------------------------------

TEST(FileExistsTest, FindsFilesFoldersAndPatterns) {
    TempFolder folder;
    ASSERT_TRUE(writeText(folder / L"f.txt", L"x"));
    EXPECT_TRUE(fileExists(folder / L"f.txt"));
    EXPECT_TRUE(fileExists(folder.path()));
    // A pattern counts as existing when at least one entry matches it.
    EXPECT_TRUE(fileExists(folder / L"*.txt"));
    EXPECT_FALSE(fileExists(folder / L"*.dll"));
    EXPECT_FALSE(fileExists(folder / L"missing.txt"));
    EXPECT_FALSE(fileExists(L""));
}

// The existence tests answer what a search of the path itself answers, for
// names whose attributes the system finds differently from a search or not
// at all.
TEST(FileExistsTest, AgreesWithASearchOfThePath) {
    TempFolder folder;
    ASSERT_TRUE(writeText(folder / L"f.txt", L"x"));
    CreateDirectoryW((folder / L"sub").c_str(), nullptr);
    // Zeroed, so that it is a valid string for the list below even when the call that fills it
    // fails.
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_TRUE(writeText(folder / L"a long file name.text", L"x"));
    GetShortPathNameW((folder / L"a long file name.text").c_str(), shortName, MAX_PATH);
    // The first three characters are the drive's root, such as "C:\". The list also takes the
    // first two, "C:", which mean the current folder of that drive.
    const std::wstring root = folder.path().substr(0, 3);
    const std::wstring paths[] = {
        folder / L"f.txt", folder / L"F.TXT", folder / L"f.txt.", folder / L"f.txt ", folder / L"f.txt\\",
        folder / L"f.txt:stream", folder / L"f.txt\\x", folder / L"sub", folder / L"sub\\", folder / L"sub\\.",
        folder / L"sub\\..", folder / L"sub/../f.txt", folder / L"missing.txt", folder / L"no folder\\f.txt",
        folder / L"f.t?t", folder / L"*.dll", folder / L"sub\\*", root, root.substr(0, 2), L"\\\\?\\" + (folder / L"f.txt"),
        L"\\\\?\\" + (folder / L"sub\\..\\f.txt"), shortName, L".", L"f.txt", L"",
    };
    for (const std::wstring& path : paths) {
        WIN32_FIND_DATAW data;
        // The expected answer comes from a live search and not from a table, so the test holds on
        // file systems that treat trailing dots, streams or short names differently.
        HANDLE search = FindFirstFileW(path.c_str(), &data);
        bool searched = search != INVALID_HANDLE_VALUE;
        if (searched) FindClose(search);
        EXPECT_EQ(fileExists(path), searched) << ::testing::PrintToString(path);
        // A new finder for each path, so that no earlier result can pass for this one.
        FileFinder finder;
        EXPECT_EQ(finder.findFile(path), searched) << ::testing::PrintToString(path);
    }
}

TEST(PathExistsTest, OnlyAbsolutePathsAreLookedFor) {
    TempFolder folder;
    CreateDirectoryW((folder / L"logs").c_str(), nullptr);
    ASSERT_TRUE(writeText(folder / L"logs\\out.txt", L"x"));
    ScopedCurrentDirectory current(folder.path());
    // Shows that the file can be reached by its relative name, so the false that follows is due to
    // the form of the path and not to a missing file.
    ASSERT_TRUE(fileExists(L"logs\\out.txt"));
    EXPECT_FALSE(pathExists(L"logs\\out.txt")) << "relative: false without looking";
    // substr(3) drops "C:\", and the backslash in front makes a path from the root of the current
    // drive. It has no drive letter and is turned down like a relative one.
    EXPECT_FALSE(pathExists(L"\\" + folder.path().substr(3) + L"\\logs\\out.txt")) << "root-relative";
    EXPECT_FALSE(pathExists(L"C"));
    EXPECT_FALSE(pathExists(L""));
    EXPECT_TRUE(pathExists(folder / L"logs\\out.txt"));
    EXPECT_TRUE(pathExists(folder / L"logs"));
    EXPECT_FALSE(pathExists(folder / L"logs\\missing.txt"));
    // A lower-case drive letter is as good.
    std::wstring lower = folder / L"logs\\out.txt";
    lower[0] = static_cast<wchar_t>(towlower(lower[0]));
    EXPECT_TRUE(pathExists(lower));
}

TEST(PathExistsTest, NetworkPathsAreLookedFor) {
    WineShare share;
    if (!share.available()) GTEST_SKIP() << "needs a share served by Wine";
    ASSERT_TRUE(writeText(share.share() + L"\\f.txt", L"x"));
    EXPECT_TRUE(pathExists(share.share() + L"\\f.txt"));
    EXPECT_FALSE(pathExists(share.share() + L"\\missing.txt"));
}

// --- createFoldersForFile -------------------------------------------------------------

class CreateFoldersTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(CreateFoldersTest, CreatesTheMissingFoldersButNotTheFile) {
    CreateDirectoryW((folder / L"Logs").c_str(), nullptr);
    // Logs exists and 2021 does not, so only one level has to be made. A result of 0 means
    // success; otherwise it is a Windows error code.
    EXPECT_EQ(createFoldersForFile(folder / L"Logs\\2021\\out.txt"), 0u);
    EXPECT_TRUE(isFolder(folder / L"Logs\\2021"));
    EXPECT_FALSE(exists(folder / L"Logs\\2021\\out.txt"));

    EXPECT_EQ(createFoldersForFile(folder / L"a\\b\\c\\out.txt"), 0u);
    EXPECT_TRUE(isFolder(folder / L"a\\b\\c"));
    EXPECT_FALSE(exists(folder / L"a\\b\\c\\out.txt"));
    // Everything there already.
    EXPECT_EQ(createFoldersForFile(folder / L"a\\b\\c\\out.txt"), 0u);
}

TEST_F(CreateFoldersTest, AnExistingFileIsDoneAtOnce) {
    ASSERT_TRUE(writeText(folder / L"out.txt", L"kept"));
    EXPECT_EQ(createFoldersForFile(folder / L"out.txt"), 0u);
    EXPECT_EQ(readBytes(folder / L"out.txt"), "kept");
}

TEST_F(CreateFoldersTest, RelativePathsTakeTheirFirstComponentAsTheRoot) {
    ScopedCurrentDirectory current(folder.path());
    // Here logs is both the root and the only folder, so there is nothing to create: the call
    // succeeds and logs is still missing afterwards.
    EXPECT_EQ(createFoldersForFile(L"logs\\out.txt"), 0u);
    EXPECT_FALSE(exists(folder / L"logs"));

    EXPECT_NE(createFoldersForFile(L"logs\\sub\\out.txt"), 0u) << "logs is the root and is never created";
    EXPECT_FALSE(exists(folder / L"logs"));

    CreateDirectoryW((folder / L"logs").c_str(), nullptr);
    // The same path works as soon as its root is there.
    EXPECT_EQ(createFoldersForFile(L"logs\\sub\\out.txt"), 0u);
    EXPECT_TRUE(isFolder(folder / L"logs\\sub"));
}

TEST_F(CreateFoldersTest, DoubledBackslashTriesTheSameFolderAgainAndGoesOn) {
    CreateDirectoryW((folder / L"a").c_str(), nullptr);
    // The empty component between the two backslashes leads to folder a once more; that it exists
    // already must not count as a failure.
    EXPECT_EQ(createFoldersForFile(folder.path() + L"\\a\\\\b\\f.txt"), 0u);
    EXPECT_TRUE(isFolder(folder / L"a\\b"));
}

TEST_F(CreateFoldersTest, AFailureStopsAndRemovesTheEmptyFolderOneLevelUp) {
    // "|" is not allowed in a Windows name, so new is created and the next level fails. The cast
    // gives the signed constant the type of the result, which avoids a comparison of signed with
    // unsigned.
    EXPECT_EQ(createFoldersForFile(folder / L"new\\bad|name\\out.txt"), static_cast<unsigned long>(ERROR_INVALID_NAME));
    EXPECT_FALSE(exists(folder / L"new")) << "the folder made on the way is empty and goes again";
    EXPECT_FALSE(exists(folder / L"new\\bad|name"));

    // A folder that holds something stays.
    CreateDirectoryW((folder / L"keep").c_str(), nullptr);
    // With a file in keep the clean-up after the failure cannot remove the folder, since only an
    // empty one can go.
    ASSERT_TRUE(writeText(folder / L"keep\\x.txt", L"x"));
    EXPECT_EQ(createFoldersForFile(folder / L"keep\\bad|name\\out.txt"), static_cast<unsigned long>(ERROR_INVALID_NAME));
    EXPECT_TRUE(exists(folder / L"keep\\x.txt"));
}

TEST_F(CreateFoldersTest, AFileInTheWayIsAFailureAndIsLeftAlone) {
    ASSERT_TRUE(writeText(folder / L"file.txt", L"content"));
    // The exact code is left open; it only has to be an error, and the file must keep its content.
    EXPECT_NE(createFoldersForFile(folder / L"file.txt\\sub\\out.txt"), 0u);
    EXPECT_EQ(readBytes(folder / L"file.txt"), "content");
}

TEST(CreateFoldersNetworkTest, FailuresOnANetworkPathDoNotStopTheNextLevels) {
    WineShare share;
    if (!share.available()) GTEST_SKIP() << "needs a share served by Wine";
    // The share itself cannot be made; the folders below it are.
    createFoldersForFile(share.share() + L"\\a\\b\\out.txt");
    EXPECT_TRUE(isFolder(share.share() + L"\\a\\b"));
    EXPECT_FALSE(exists(share.share() + L"\\a\\b\\out.txt"));
}

TEST(CreateFoldersNetworkTest, AMissingServerGivesAnError) {
    // Needs no share and so runs on Windows and Wine alike: every level fails, and the error has
    // to reach the caller.
    EXPECT_NE(createFoldersForFile(L"\\\\no-such-server-here\\share\\a\\out.txt"), 0u);
}

// --- removeFolder -----------------------------------------------------------------

TEST(RemoveFolderTest, RemovesOnlyEmptyFoldersAndCopesWithLongPaths) {
    TempFolder folder;
    CreateDirectoryW((folder / L"empty").c_str(), nullptr);
    EXPECT_TRUE(removeFolder(folder / L"empty"));
    EXPECT_FALSE(exists(folder / L"empty"));

    CreateDirectoryW((folder / L"full").c_str(), nullptr);
    ASSERT_TRUE(writeText(folder / L"full\\x.txt", L"x"));
    EXPECT_FALSE(removeFolder(folder / L"full"));
    EXPECT_TRUE(exists(folder / L"full\\x.txt"));

    std::vector<std::wstring> names{std::wstring(150, L'v'), std::wstring(150, L'w')};
    std::wstring deep = folder.path() + L"\\" + names[0] + L"\\" + names[1];
    createLongFolders(folder.path(), names);
    // Makes sure that the long folder really exists; otherwise the check that it is gone would
    // prove nothing.
    ASSERT_TRUE(isFolder(deep));
    // Only the last level goes and its parent stays. The next createLongFolders call therefore
    // finds the first name in place and makes just the second again.
    EXPECT_TRUE(removeFolder(deep));
    EXPECT_FALSE(exists(deep));

    createLongFolders(folder.path(), names);
    // The path with its prefix already in front has to work as well as the plain one.
    EXPECT_TRUE(removeFolder(longForm(deep)));
    EXPECT_FALSE(exists(deep));
}

}  // namespace
