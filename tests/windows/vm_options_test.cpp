// The VM option list assembled from this executable's own settings file
// (written by the fixture, removed afterwards) on real folders: relative
// entries resolve beside this executable, absolute ones anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/text_conversion.h"
#include "settings_test_support.h"
#include "vm/vm_option_text.h"

using namespace settings_test;

namespace {

// Turns the narrow options back into wide text for comparison. Characters the thread's code page
// lacks do not survive this, so the test for such paths compares the narrow bytes instead.
std::vector<std::wstring> optionsOf(const Launcher& launcher) {
    std::vector<std::wstring> options;
    for (const std::string& option : launcher.vmOptions.items()) options.push_back(fromCodePage(option, CP_THREAD_ACP));
    return options;
}

// Leaves out the trailing backslash, so callers add their own; a path without any backslash comes
// back whole.
std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

// The settings file is the only input, and a Launcher reads it when assembleVmOptions runs. A test
// can therefore write new settings and try them with a new Launcher. SetUp clears the leftovers of
// an earlier run, and TearDown runs even if SetUp failed.
class AssembleVmOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // The result is ignored because the file is normally absent; what counts is that it is
        // gone, which the next line checks.
        DeleteFileW(settingsPath.c_str());
        ASSERT_FALSE(exists(settingsPath)) << "cannot remove a left-over settings file";
        // The folder's name holds a process id, and Windows reuses those, so an interrupted run
        // may have left one of the same name.
        removeTree(beside);
        ASSERT_TRUE(CreateDirectoryW(beside.c_str(), nullptr));
    }
    void TearDown() override {
        DeleteFileW(settingsPath.c_str());
        removeTree(beside);
    }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    void writeSettings(const std::wstring& text) { ASSERT_TRUE(writeText(settingsPath, text)); }
    // Two bytes are enough, since these tests depend on which names exist and not on readable
    // jars.
    void touch(const std::wstring& path) { ASSERT_TRUE(writeBytes(path, "PK")); }
    // `more` is added as it stands, so it must bring its own section headers and line ends.
    void classPathSettings(const std::wstring& classPath, const std::wstring& more = L"") {
        writeSettings(L"[Class Path]\r\nClass Path=" + classPath + L"\r\n" + more);
    }

    const std::wstring settingsPath = executableSettingsPath();
    const std::wstring launcherFolder = folderOf(executablePath());
    // Relative entries name this folder beside the executable.
    const std::wstring relative = L"vmopts-" + std::to_wstring(GetCurrentProcessId());
    // Built from launcherFolder and relative, which must stay declared above it because members
    // are initialised in that order.
    const std::wstring beside = launcherFolder + L"\\" + relative;
    TempFolder elsewhere;
    Launcher launcher;
};

TEST_F(AssembleVmOptions, RelativeEntriesAndWildcardsResolveBesideTheLauncher) {
    touch(beside + L"\\app.jar");
    ASSERT_TRUE(CreateDirectoryW((beside + L"\\lib").c_str(), nullptr));
    touch(beside + L"\\lib\\a.jar");
    touch(beside + L"\\lib\\b.jar");
    // Does not match *.jar, so it must not appear in the option.
    touch(beside + L"\\lib\\notes.txt");
    classPathSettings(relative + L"\\app.jar;" + relative + L"\\lib\\*.jar");

    ASSERT_TRUE(launcher.assembleVmOptions());
    ASSERT_EQ(launcher.vmOptions.size(), 1u);
    std::wstring first = L"-Djava.class.path=" + beside + L"\\app.jar;";
    std::wstring a = beside + L"\\lib\\a.jar;";
    std::wstring b = beside + L"\\lib\\b.jar;";
    // The two jars come in the order the file search returns them.
    std::wstring option = optionsOf(launcher)[0];
    // The entry before the wildcard keeps its place in either case; only the order within the
    // wildcard's matches is left open.
    EXPECT_TRUE(option == first + a + b || option == first + b + a) << ::testing::PrintToString(option);
}

TEST_F(AssembleVmOptions, MissingRelativeEntryIsDroppedAbsoluteAndNetworkOnesAreKeptUnchecked) {
    touch(beside + L"\\app.jar");
    classPathSettings(L"missing.jar;" + relative + L"\\missing.jar;C:\\nowhere\\x.jar;\\\\server\\share\\y.jar;" +
                      relative + L"\\app.jar;;");
    // Both relative entries that do not exist vanish, and the empty piece between the closing
    // semicolons adds nothing. The kept entries stay in the order written, each followed by a
    // semicolon.
    ASSERT_TRUE(launcher.assembleVmOptions());
    EXPECT_EQ(optionsOf(launcher), std::vector<std::wstring>{L"-Djava.class.path=C:\\nowhere\\x.jar;"
                                                             L"\\\\server\\share\\y.jar;" +
                                                             beside + L"\\app.jar;"});
}

TEST_F(AssembleVmOptions, AbsoluteWildcardAddsEveryMatchWithItsFolder) {
    touch(elsewhere / L"x.jar");
    touch(elsewhere / L"readme.txt");
    // The text joined to the folder carries the separator with it, so this is two entries: one
    // with a star, which is searched, and one with only a question mark.
    classPathSettings(elsewhere / L"*.jar;" + elsewhere / L"a?.jar");
    ASSERT_TRUE(launcher.assembleVmOptions());
    // "?" alone is no wildcard: the absolute entry stays as written.
    EXPECT_EQ(optionsOf(launcher)[0], L"-Djava.class.path=" + elsewhere / L"x.jar;" + elsewhere / L"a?.jar;");
}

TEST_F(AssembleVmOptions, RelativeEntriesAreSearchedEvenWithoutStar) {
    touch(beside + L"\\app.jar");
    // The search itself takes "?" as a wildcard; a leading backslash gives a
    // doubled one, which Windows accepts.
    classPathSettings(relative + L"\\ap?.jar;\\" + relative + L"\\app.jar");
    ASSERT_TRUE(launcher.assembleVmOptions());
    // Both entries lead to the same jar, and it is listed twice: repeated entries are not merged.
    EXPECT_EQ(optionsOf(launcher)[0], L"-Djava.class.path=" + beside + L"\\app.jar;" + launcherFolder + L"\\\\" +
                                          relative + L"\\app.jar;");
}

TEST_F(AssembleVmOptions, EmbeddedJarPutsTheLauncherFirst) {
    // The value is written in capitals here and in lower case further down, and both switch the
    // feature on.
    classPathSettings(L"", L"[Application]\r\nEmbedded Jar=YES\r\n");
    ASSERT_TRUE(launcher.assembleVmOptions());  // an empty class path is no error then
    EXPECT_EQ(optionsOf(launcher), std::vector<std::wstring>{L"-Djava.class.path=" + executablePath() + L";"});

    touch(beside + L"\\app.jar");
    classPathSettings(relative + L"\\app.jar", L"[Application]\r\nEmbedded Jar=yes\r\n");
    // A new Launcher is needed for each settings text, since the first one already holds its class
    // path option and further options would be added after it.
    Launcher second;
    ASSERT_TRUE(second.assembleVmOptions());
    EXPECT_EQ(optionsOf(second)[0], L"-Djava.class.path=" + executablePath() + L";" + beside + L"\\app.jar;");

    // An explicit "no" leaves the launcher itself out of the class path.
    classPathSettings(relative + L"\\app.jar", L"[Application]\r\nEmbedded Jar=no\r\n");
    Launcher third;
    ASSERT_TRUE(third.assembleVmOptions());
    EXPECT_EQ(optionsOf(third)[0], L"-Djava.class.path=" + beside + L"\\app.jar;");
}

TEST_F(AssembleVmOptions, ParametersFollowTheClassPathInOrderWithQuotesRemoved) {
    classPathSettings(L"C:\\app.jar",
                      L"[Java Runtime Environment]\r\n"
                      L"Virtual Machine Parameters=-Xmx512m  -Dapp.home=\"C:\\Program Files\\App\"   \r\n");
    // The double space between the parameters and the blanks at the end produce no empty options.
    // The space inside the quotes does not split the parameter, although the quotes themselves are
    // removed.
    ASSERT_TRUE(launcher.assembleVmOptions());
    EXPECT_EQ(optionsOf(launcher), (std::vector<std::wstring>{L"-Djava.class.path=C:\\app.jar;", L"-Xmx512m",
                                                              L"-Dapp.home=C:\\Program Files\\App"}));
    // Without an -Xss parameter the stack size stays zero.
    EXPECT_EQ(launcher.threadStackSize, 0u);
}

TEST_F(AssembleVmOptions, EnvironmentIsExpandedInEntriesAndParameters) {
    ScopedEnvironment temp(L"TEMP", L"C:\\Users\\me\\Temp");
    ScopedEnvironment libs(L"VMOPTS_LIBS", elsewhere.path().c_str());
    touch(elsewhere / L"x.jar");
    classPathSettings(L"%VMOPTS_LIBS%\\*.jar;%VMOPTS_UNDEFINED%\\y.jar",
                      L"[Java Runtime Environment]\r\nVirtual Machine Parameters=-Dlog=%TEMP%\\app.log "
                      L"-Dnone=%VMOPTS_UNDEFINED% -Xmx50%\r\n");
    // The class path entry becomes absolute only through the expansion, and its star is still
    // searched, so expansion comes before the wildcard search. The lone percent sign in -Xmx50%
    // opens no reference and stays.
    ASSERT_TRUE(launcher.assembleVmOptions());
    // An undefined reference stays as written; it makes the entry relative,
    // and nothing of that name is beside the launcher.
    EXPECT_EQ(optionsOf(launcher),
              (std::vector<std::wstring>{L"-Djava.class.path=" + elsewhere / L"x.jar;", L"-Dlog=C:\\Users\\me\\Temp\\app.log",
                                         L"-Dnone=%VMOPTS_UNDEFINED%", L"-Xmx50%"}));
}

TEST_F(AssembleVmOptions, MemoryRulesAndTheStackSize) {
    classPathSettings(L"C:\\app.jar",
                      L"[Java Runtime Environment]\r\nVirtual Machine Parameters=-Xmx10P:1:1 -Xss2m -xmx50P\r\n"
                      L"[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xss512k\r\n");
    // -Xmx10P:1:1 comes out as 1 MB, written -Xmx1024K. The lower-case -xmx50P is passed on
    // unchanged, so the memory rule depends on the case of the option.
    ASSERT_TRUE(launcher.assembleVmOptions());
    // 10 % of any machine, bounded to 1 MB both ways; the plus section is
    // read only when the plain one is empty in the file.
    EXPECT_EQ(optionsOf(launcher),
              (std::vector<std::wstring>{L"-Djava.class.path=C:\\app.jar;", L"-Xmx1024K", L"-Xss2m", L"-xmx50P"}));
    // The size from -Xss2m in bytes: 2 * 1024 * 1024. The option itself also stays in the list.
    EXPECT_EQ(launcher.threadStackSize, 2097152u);

    classPathSettings(L"C:\\app.jar", L"[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xss512k -Xss5G\r\n");
    Launcher plus;
    ASSERT_TRUE(plus.assembleVmOptions());
    EXPECT_EQ(optionsOf(plus), (std::vector<std::wstring>{L"-Djava.class.path=C:\\app.jar;", L"-Xss512k", L"-Xss5G"}));
    // -Xss512k alone would give 524288, so the zero also shows that the earlier value is not kept
    // once the later one fails.
    EXPECT_EQ(plus.threadStackSize, 0u);  // 5 GB does not fit: the runtime's default
}

TEST_F(AssembleVmOptions, OutputSettingsAppendOnlyForLowerCaseYes) {
    ScopedEnvironment logs(L"VMOPTS_LOGS", L"D:\\logs");
    classPathSettings(L"C:\\app.jar",
                      L"[Application]\r\nOutput File=%VMOPTS_LOGS%\\out.txt\r\nOutput Append=Yes\r\n"
                      L"Error File=%VMOPTS_LOGS%\\err.txt\r\nError Append=yes\r\n");
    ASSERT_TRUE(launcher.assembleVmOptions());
    EXPECT_EQ(launcher.outputFile, L"D:\\logs\\out.txt");
    // Only the exact spelling "yes" counts here, unlike the Embedded Jar setting, which also
    // accepts "YES".
    EXPECT_FALSE(launcher.outputAppend);
    EXPECT_EQ(launcher.errorFile, L"D:\\logs\\err.txt");
    EXPECT_TRUE(launcher.errorAppend);

    classPathSettings(L"C:\\app.jar", L"[Application]\r\nOutput Append=yes\r\nError Append=YES\r\n");
    Launcher second;
    ASSERT_TRUE(second.assembleVmOptions());
    // The append flag is read on its own, whether or not a file is named.
    EXPECT_TRUE(second.outputFile.empty());
    EXPECT_TRUE(second.outputAppend);
    EXPECT_FALSE(second.errorAppend);
}

TEST_F(AssembleVmOptions, CmdIsSplitAndAppendedAfterTheOwnArguments) {
    // The value contains a space so that the test can tell the order of the steps: splitting first
    // would leave "d e" as one argument.
    ScopedEnvironment word(L"VMOPTS_WORD", L"d e");
    classPathSettings(L"C:\\app.jar", L"[Application]\r\nCmd=-a \"b c\"  \"\" %VMOPTS_WORD%\r\n");
    launcher.arguments = {L"own", L"x y"};
    ASSERT_TRUE(launcher.assembleVmOptions());
    // The empty quoted piece is left out; the expansion comes before the split.
    EXPECT_EQ(launcher.arguments, (std::vector<std::wstring>{L"own", L"x y", L"-a", L"b c", L"d", L"e"}));
    // The cmd text keeps its quotes and double spaces; it is expanded but not split.
    EXPECT_EQ(launcher.cmd, L"-a \"b c\"  \"\" d e");
}

TEST_F(AssembleVmOptions, LibraryPathOptionStaysFirst) {
    // prepareEnvironment changes these three variables of the test process itself, so they are
    // held here to be put back afterwards.
    ScopedEnvironment path(L"Path", L"C:\\Windows\\system32");
    ScopedEnvironment jvmPath(L"LX_JVM_PATH", nullptr);
    ScopedEnvironment jvmHome(L"LX_JVM_HOME", nullptr);
    classPathSettings(L"C:\\app.jar", L"[Java Runtime Environment]\r\nVirtual Machine Parameters=-Xmx64m\r\n");
    launcher.vmLibraryPath = L"C:\\Java\\jre\\bin\\client\\jvm.dll";
    launcher.libraryPath = L"C:\\native";
    // Must run before assembleVmOptions: options are added in the order of the calls, and this one
    // adds the library path.
    launcher.prepareEnvironment();
    ASSERT_TRUE(launcher.assembleVmOptions());
    EXPECT_EQ(optionsOf(launcher),
              (std::vector<std::wstring>{L"-Djava.library.path=C:\\native;" + launcherFolder +
                                             L"\\;.;C:\\Windows\\system32;C:\\Java\\jre\\lib",
                                         L"-Djava.class.path=C:\\app.jar;", L"-Xmx64m"}));
}

// --- paths the thread's code page cannot carry -------------------------------

TEST_F(AssembleVmOptions, ClassPathEntriesOutsideTheCodePageTakeTheirShortForm) {
    wchar_t foreign = characterOutsideThreadCodePage();
    if (foreign == 0) GTEST_SKIP() << "the thread's code page carries every character";
    std::wstring appFolder = beside + L"\\App" + foreign + L"Folder";
    ASSERT_TRUE(CreateDirectoryW(appFolder.c_str(), nullptr));
    touch(appFolder + L"\\a.jar");
    std::wstring shortForm = systemShortPath(appFolder + L"\\a.jar");
    ASSERT_FALSE(shortForm.empty()) << "no short name on this file system";
    // If the volume creates no short names, the call may give back the long path, and the
    // comparison below would prove nothing.
    ASSERT_NE(shortForm, appFolder + L"\\a.jar") << "no short name on this file system";

    std::wstring relativeFolder = relative + L"\\App" + foreign + L"Folder";
    // The foreign character reaches the launcher through environment variables, so the settings
    // text itself holds only plain characters.
    ScopedEnvironment folders(L"VMOPTS_FOREIGN", relativeFolder.c_str());
    ScopedEnvironment param(L"VMOPTS_PARAM", (L"-Dapp.dir=" + appFolder).c_str());
    classPathSettings(L"%VMOPTS_FOREIGN%\\*.jar;C:\\missing" + std::wstring(L"%VMOPTS_CHAR%") + L"\\b.jar;C:\\app.jar",
                      L"[Java Runtime Environment]\r\nVirtual Machine Parameters=%VMOPTS_PARAM%\r\n");
    // Set after the settings are written, which is early enough because references are expanded
    // only in assembleVmOptions.
    ScopedEnvironment character(L"VMOPTS_CHAR", std::wstring(1, foreign).c_str());
    ASSERT_TRUE(launcher.assembleVmOptions());

    // Compares the stored bytes directly, since decoding them first would already have lost the
    // foreign character.
    const std::vector<std::string>& options = launcher.vmOptions.items();
    ASSERT_EQ(options.size(), 2u);
    // The existing jar is named by its short form, which survives the code
    // page and names the same file; a missing path has none and stays.
    EXPECT_EQ(options[0], toThreadCodePage(L"-Djava.class.path=" + shortForm + L";C:\\missing" + foreign +
                                           L"\\b.jar;C:\\app.jar;"));
    std::wstring back = fromCodePage(options[0], CP_THREAD_ACP);
    // 18 is the length of "-Djava.class.path=", so this cuts out the text from there up to the
    // first semicolon.
    std::wstring firstEntry = back.substr(18, back.find(L';') - 18);
    // Checks the purpose of the short form: after the trip through the code page the entry must
    // still open the real jar.
    EXPECT_TRUE(exists(firstEntry)) << firstEntry;
    // A free parameter is text, not a path: it is narrowed as it stands.
    EXPECT_EQ(options[1], toThreadCodePage(L"-Dapp.dir=" + appFolder));
}

TEST_F(AssembleVmOptions, EntriesTheCodePageCarriesKeepTheirLongForm) {
    // The name has an accented letter but is still plain text to many code pages; where it is not,
    // the test is skipped.
    std::wstring appFolder = beside + L"\\Caf\u00e9 Folder";
    if (threadCodePageLacks(appFolder)) GTEST_SKIP() << "the thread's code page lacks e-acute";
    ASSERT_TRUE(CreateDirectoryW(appFolder.c_str(), nullptr));
    touch(appFolder + L"\\a.jar");
    ScopedEnvironment folders(L"VMOPTS_CARRIED", appFolder.c_str());
    classPathSettings(L"%VMOPTS_CARRIED%\\*.jar");
    ASSERT_TRUE(launcher.assembleVmOptions());
    // The long name is expected even if the file has a short one, so shortening is kept for paths
    // the code page would damage.
    EXPECT_EQ(optionsOf(launcher), std::vector<std::wstring>{L"-Djava.class.path=" + appFolder + L"\\a.jar;"});
}

}  // namespace
