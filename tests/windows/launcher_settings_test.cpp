// The launcher's settings: the per-user file's path, the write-back of the
// picked runtime folder, and loadSettings reading this executable's own
// settings file (written by the fixture, removed afterwards).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "settings/file_settings_source.h"
#include "settings_test_support.h"

using namespace settings_test;

namespace {

const std::wstring kRuntime = L"Java Runtime Environment";

// The result of getValue is dropped. The value starts out empty, so a key that getValue leaves
// alone reads as an empty text.
std::wstring profileValue(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
    std::wstring value;
    FileSettingsSource(path).getValue(section, key, value);
    return value;
}

// The four parts as a vector, so that one comparison covers them all and a failure prints them
// together.
std::vector<int32_t> partsOf(const JavaVersion& v) { return std::vector<int32_t>(v.parts, v.parts + 4); }

// Test cases may run as parallel processes, and they all use this
// executable's one settings file: a named mutex lets one at a time in.
class SettingsFileLock {
public:
    // FALSE means that creating the mutex does not yet own it; ownership comes only from the wait
    // below. The Local prefix makes the name common to the processes of one session.
    SettingsFileLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\launcher-windows-tests-settings-file")) {
        if (mutex_ == nullptr) return;
        // The wait is in milliseconds, so 300000 is five minutes, after which the lock counts as
        // not held.
        DWORD wait = WaitForSingleObject(mutex_, 300000);
        // An abandoned mutex belonged to a process or thread that ended without releasing it. The
        // wait still hands over ownership, so it counts as held; a settings file left behind by
        // that owner is removed in SetUp.
        held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    ~SettingsFileLock() {
        // ReleaseMutex works only for the owner, so it depends on held_, while the handle is
        // closed whenever there is one.
        if (held_) ReleaseMutex(mutex_);
        if (mutex_ != nullptr) CloseHandle(mutex_);
    }
    // A copy would release the mutex and close the handle a second time.
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;
    // False when the mutex could not be created as well as when the wait ran out; the constructor
    // reports neither, so the user of the lock has to ask.
    bool held() const { return held_; }

private:
    HANDLE mutex_;
    bool held_ = false;
};

// APPDATA points into a scratch folder; this executable's settings file is
// removed before and after each test.
class LauncherSettingsTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not of this list: folder has to
    // stand before appData, and appData before appDataVariable, because each is built from the one
    // before.
    LauncherSettingsTest() : appData(folder / L"AppData"), appDataVariable(L"APPDATA", appData.c_str()) {}

    void SetUp() override {
        // The lock was already taken while the fixture was constructed; here it is only checked,
        // before the first access to the shared file.
        ASSERT_TRUE(lock.held()) << "the settings file stayed in use by another test process";
        // The later folders lie below this one, and CreateDirectoryW makes a single level only, so
        // their parent has to exist.
        CreateDirectoryW(appData.c_str(), nullptr);
        DeleteFileW(settingsPath.c_str());
        // A file that could not be deleted would feed another test's settings into this one.
        ASSERT_FALSE(exists(settingsPath)) << "cannot remove a left-over settings file";
    }
    void TearDown() override { DeleteFileW(settingsPath.c_str()); }

    // Declared first, so it is taken before the other members are set up and released after they
    // are gone. TearDown runs before the members are destroyed, so the file is deleted while the
    // lock is still held.
    SettingsFileLock lock;

    // A failed ASSERT_TRUE leaves only this helper; the test that called it is marked as failed
    // but runs on.
    void writeSettings(const std::wstring& text) { ASSERT_TRUE(writeText(settingsPath, text)); }

    TempFolder folder;
    std::wstring appData;
    ScopedEnvironment appDataVariable;
    const std::wstring settingsPath = executableSettingsPath();
    const std::wstring programPath = executablePath();
    // The executable's own name with its extension exchanged: C:\t\tests.exe gives tests.ini. It
    // is the file name expected in the per-user folder when the path comes from the running
    // program.
    const std::wstring programFileIni = [] {
        std::wstring path = executablePath();
        std::wstring name = path.substr(path.rfind(L'\\') + 1);
        return name.substr(0, name.rfind(L'.')) + L".ini";
    }();
};

// --- per-user settings file -------------------------------------------------

TEST_F(LauncherSettingsTest, UserFileLiesUnderAppDataProductNameAndCode) {
    // The fields are set directly, without loadSettings, so the expected path depends on these two
    // texts, APPDATA and the path passed in. The colon is dropped from the folder name: "Acme:
    // Tools" becomes "Acme Tools".
    Launcher launcher;
    launcher.productName = L"Acme: Tools";
    launcher.productCode = L"1.0";
    EXPECT_EQ(launcher.userSettingsFilePath(L"C:\\App\\launch.exe", false), appData + L"\\Acme Tools\\1.0\\launch.ini");
    // Each character that a Windows file name may not hold stands between two letters here, so the
    // expected "ABCdefghij" shows that all of them vanish without a replacement.
    launcher.productName = L"A/B:C\\d?e\"f|g>h<i*j";
    // The only dot is in the folder x.y. It must not be taken for the start of an extension, so
    // ".ini" is added to the whole name.
    EXPECT_EQ(launcher.userSettingsFilePath(L"C:\\x.y\\launcher", false), appData + L"\\ABCdefghij\\1.0\\launcher.ini");
    // Nothing is created without the flag.
    EXPECT_FALSE(exists(appData + L"\\ABCdefghij"));
    EXPECT_FALSE(exists(appData + L"\\Acme Tools"));
}

TEST_F(LauncherSettingsTest, UserFileFoldersAreCreatedOneLevelAtATimeWithTheFlag) {
    Launcher launcher;
    launcher.productName = L"Acme/Tools";
    // Braces and hyphens are legal in folder names and stay, whereas the slash in the product name
    // goes.
    launcher.productCode = L"{B0C5-77}";
    std::wstring path = launcher.userSettingsFilePath(L"C:\\App\\launch.exe", true);
    EXPECT_EQ(path, appData + L"\\AcmeTools\\{B0C5-77}\\launch.ini");
    EXPECT_TRUE(isFolder(appData + L"\\AcmeTools"));
    EXPECT_TRUE(isFolder(appData + L"\\AcmeTools\\{B0C5-77}"));
    // The flag creates the folders only; the file itself comes with the first write.
    EXPECT_FALSE(exists(path));
    // Existing folders are no error.
    EXPECT_EQ(launcher.userSettingsFilePath(L"C:\\App\\launch.exe", true), path);
}

TEST_F(LauncherSettingsTest, EmptyProductTextsStillGiveTheirBackslashes) {
    Launcher launcher;
    // The three backslashes are those before the name, before the code and before the file, with
    // both texts empty between them.
    EXPECT_EQ(launcher.userSettingsFilePath(L"C:\\App\\launch.exe", false), appData + L"\\\\\\launch.ini");
}

// A path by the current drive's root or folder would lie where any user may
// plant a file: without a full APPDATA there is no per-user file, and the
// write-back of "JRE Path" writes nothing.
TEST_F(LauncherSettingsTest, WithoutAFullAppDataThereIsNoPerUserFile) {
    // In turn: unset, empty, relative, rooted without a drive, and a drive without a root. The
    // cast gives the list one element type, which nullptr alone would not allow.
    for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L"", L"roaming", L"\\roaming", L"C:roaming"}) {
        SCOPED_TRACE(value == nullptr ? "unset" : std::string(value, value + wcslen(value)));
        ScopedEnvironment changed(L"APPDATA", value);
        Launcher launcher;
        launcher.productName = L"Acme";
        launcher.productCode = L"1.0";
        // Simply putting the parts together would turn an empty APPDATA into \Acme\1.0\launch.ini,
        // a path at the root of the current drive. The expected answer is an empty path instead.
        EXPECT_EQ(launcher.userSettingsFilePath(L"C:\\App\\launch.exe", false), L"");
        launcher.writeBackJrePath(L"C:\\Picked\\jre\\");
        // The write must not fall back to the file beside the executable either.
        EXPECT_FALSE(exists(settingsPath));
        EXPECT_EQ(GetFileAttributesW(L"\\Acme"), INVALID_FILE_ATTRIBUTES) << "a folder at the drive's root";
        EXPECT_EQ(GetFileAttributesW(L"roaming"), INVALID_FILE_ATTRIBUTES) << "a folder in the current one";
    }
}

TEST_F(LauncherSettingsTest, LongAppDataIsTakenWhole) {
    // 270 characters are more than MAX_PATH (260), so a buffer of that fixed size could not hold
    // the value. The folder need not exist, since the path is only put together.
    std::wstring longFolder = appData + L"\\" + std::wstring(270, L'l');
    ScopedEnvironment longValue(L"APPDATA", longFolder.c_str());
    Launcher launcher;
    launcher.productName = L"Acme";
    launcher.productCode = L"1.0";
    EXPECT_EQ(launcher.userSettingsFilePath(L"C:\\App\\launch.exe", false), longFolder + L"\\Acme\\1.0\\launch.ini");
}

// --- write-back of "JRE Path" -----------------------------------------------

TEST_F(LauncherSettingsTest, WriteBackOfAnOrdinaryApplicationGoesToTheUserFileOnly) {
    Launcher launcher;
    launcher.productName = L"Acme: Tools";
    launcher.productCode = L"2.0";
    // The trailing backslash is part of the picked folder and has to come back unchanged.
    launcher.writeBackJrePath(L"C:\\Picked\\jre\\");
    std::wstring userFile = appData + L"\\Acme Tools\\2.0\\" + programFileIni;
    EXPECT_EQ(profileValue(userFile, kRuntime, L"JRE Path"), L"C:\\Picked\\jre\\");
    // SetUp removed this file, so if it existed now the write-back would have made it.
    EXPECT_FALSE(exists(settingsPath));
}

TEST_F(LauncherSettingsTest, WriteBackOfAnOrdinaryApplicationWithPairGoesToBothUserFiles) {
    writeSettings(L"[Java Runtime Environment]\r\nJRE Path=C:\\Main\\jre\r\n");
    // The whole file is kept as bytes, so that a mere change of formatting would show up as well.
    std::string before = readBytes(settingsPath);
    Launcher launcher;
    launcher.productName = L"Acme";
    launcher.productCode = L"2.0";
    // Only the file name of the pair counts for an ordinary application: companion64.exe becomes
    // companion64.ini in the same per-user folder, and the D: folder is neither needed nor
    // touched.
    launcher.pairProduct = L"D:\\Elsewhere\\companion64.exe";
    launcher.writeBackJrePath(L"C:\\Picked\\jre");
    EXPECT_EQ(profileValue(appData + L"\\Acme\\2.0\\" + programFileIni, kRuntime, L"JRE Path"), L"C:\\Picked\\jre");
    EXPECT_EQ(profileValue(appData + L"\\Acme\\2.0\\companion64.ini", kRuntime, L"JRE Path"), L"C:\\Picked\\jre");
    // The settings file beside the executable stays untouched.
    EXPECT_EQ(readBytes(settingsPath), before);
    EXPECT_FALSE(exists(L"D:\\Elsewhere\\companion64.ini"));
}

TEST_F(LauncherSettingsTest, WriteBackOfAServiceGoesBesideTheExecutables) {
    // Main Class is there to show that the write replaces the one key and keeps its neighbours.
    writeSettings(L"[Java Runtime Environment]\r\nJRE Path=C:\\Old\\jre\r\nMain Class=com.acme.Main\r\n");
    Launcher launcher;
    launcher.isService = true;
    launcher.productName = L"Acme";
    launcher.productCode = L"2.0";
    // For a service the pair's file lies beside the pair's executable, so the pair is placed in
    // the scratch folder, where the test can write.
    launcher.pairProduct = folder / L"companion64.exe";
    launcher.writeBackJrePath(L"C:\\Picked\\jre");
    EXPECT_EQ(profileValue(settingsPath, kRuntime, L"JRE Path"), L"C:\\Picked\\jre");
    EXPECT_EQ(profileValue(settingsPath, kRuntime, L"Main Class"), L"com.acme.Main");
    EXPECT_EQ(profileValue(folder / L"companion64.ini", kRuntime, L"JRE Path"), L"C:\\Picked\\jre");
    EXPECT_FALSE(exists(appData + L"\\Acme"));
}

TEST_F(LauncherSettingsTest, WriteBackOfAServiceWithoutPairOrWithAPairWithoutDot) {
    Launcher launcher;
    launcher.isService = true;
    // No settings file exists at this point; the write has to create it.
    launcher.writeBackJrePath(L"C:\\Picked\\jre");
    EXPECT_EQ(profileValue(settingsPath, kRuntime, L"JRE Path"), L"C:\\Picked\\jre");

    launcher.pairProduct = folder / L"companion";
    // The second write replaces the value of the first. The pair's name has no extension to
    // exchange, so no file is written for it, yet the service's own file still is.
    launcher.writeBackJrePath(L"C:\\Second");
    EXPECT_EQ(profileValue(settingsPath, kRuntime, L"JRE Path"), L"C:\\Second");
    EXPECT_FALSE(exists(folder / L"companion.ini"));
    EXPECT_FALSE(exists(appData + L"\\" + programFileIni));
}

// --- loadSettings -------------------------------------------------------------

TEST_F(LauncherSettingsTest, LoadSettingsFillsEveryMemberFromItsTable) {
    // Every value here differs from the default that the next test expects, so a key that is not
    // read shows up. The mixed spellings YES, yes and Yes are deliberate input: all three must
    // count as true.
    writeSettings(
        L"[Product Information]\r\nProduct Code={CODE-1}\r\nUpgrade Code=UPG-7\r\nProduct Name=Acme: Tools\r\n"
        L"[Java Runtime Environment]\r\nMinimum Version=1.6\r\nMaximum Version=1.8\r\n"
        L"Preferred versions=1.8;;11\r\nJRE Path=C:\\Java\\jre\r\nJVM Type=favor_server\r\n"
        L"JVM Source=only_JDK\r\nVM Provider=Favor_IBM\r\nMain Class=com.acme.Main\r\n"
        L"System Path=C:\\sys;%WINDIR%\r\nLibrary Path=lib;native\r\n"
        L"[Application]\r\nApplication Type=service\r\nFailure Check=YES\r\nOverride WorkingDir=yes\r\n"
        L"Pair Product=C:\\App\\launcher64.exe\r\nPair Return Code=Yes\r\n");
    Launcher launcher;
    ASSERT_TRUE(launcher.loadSettings());
    EXPECT_EQ(launcher.productCode, L"{CODE-1}");
    EXPECT_EQ(launcher.upgradeCode, L"UPG-7");
    EXPECT_EQ(launcher.productName, L"Acme: Tools");
    EXPECT_EQ(partsOf(launcher.minimumVersion), (std::vector<int32_t>{1, 6, 0, 0}));
    EXPECT_EQ(partsOf(launcher.maximumVersion), (std::vector<int32_t>{1, 8, 65535, 65535}));
    // The empty item between the two semicolons is kept, so the positions in the list match the
    // text.
    EXPECT_EQ(launcher.preferredVersions, (std::vector<std::wstring>{L"1.8", L"", L"11"}));
    EXPECT_TRUE(launcher.isService);
    EXPECT_EQ(launcher.jrePath, L"C:\\Java\\jre");
    EXPECT_EQ(launcher.jvmType, 2);
    EXPECT_TRUE(launcher.jdkPreferred);
    // "only_JDK" leaves just the JDK flag set, with favorMode off.
    EXPECT_FALSE(launcher.jrePreferred);
    EXPECT_FALSE(launcher.favorMode);
    // "Favor_IBM" allows all three providers and prefers one; the plain "IBM" further down allows
    // that one alone.
    EXPECT_TRUE(launcher.sunAllowed);
    EXPECT_FALSE(launcher.sunPreferred);
    EXPECT_TRUE(launcher.jrockitAllowed);
    EXPECT_FALSE(launcher.jrockitPreferred);
    EXPECT_TRUE(launcher.ibmAllowed);
    EXPECT_TRUE(launcher.ibmPreferred);
    // Dots become slashes, the form in which JNI looks up a class.
    EXPECT_EQ(launcher.mainClass, L"com/acme/Main");
    // The variable stays unexpanded at this stage.
    EXPECT_EQ(launcher.systemPath, L"C:\\sys;%WINDIR%");
    EXPECT_EQ(launcher.libraryPath, L"lib;native");
    EXPECT_TRUE(launcher.failureCheck);
    EXPECT_TRUE(launcher.overrideWorkingDir);
    EXPECT_EQ(launcher.pairProduct, L"C:\\App\\launcher64.exe");
    EXPECT_TRUE(launcher.pairReturnCode);
}

TEST_F(LauncherSettingsTest, LoadSettingsWithOnlyAMainClassGivesTheDefaults) {
    writeSettings(L"[Java Runtime Environment]\r\nMain Class=Main\r\n");
    Launcher launcher;
    ASSERT_TRUE(launcher.loadSettings());
    EXPECT_EQ(launcher.productCode, L"");
    EXPECT_EQ(launcher.productName, L"");
    EXPECT_EQ(partsOf(launcher.minimumVersion), (std::vector<int32_t>{0, 0, 0, 0}));
    // An absent maximum is 0.0.0.0, not "no limit".
    EXPECT_EQ(partsOf(launcher.maximumVersion), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_TRUE(launcher.preferredVersions.empty());
    EXPECT_FALSE(launcher.isService);
    EXPECT_EQ(launcher.jrePath, L"");
    EXPECT_EQ(launcher.jvmType, 0);
    // Without a JVM Source both kinds are preferred and favorMode is on; without a VM Provider
    // only the sun flags are set.
    EXPECT_TRUE(launcher.jdkPreferred);
    EXPECT_TRUE(launcher.jrePreferred);
    EXPECT_TRUE(launcher.favorMode);
    EXPECT_TRUE(launcher.sunAllowed);
    EXPECT_TRUE(launcher.sunPreferred);
    EXPECT_FALSE(launcher.jrockitAllowed || launcher.jrockitPreferred || launcher.ibmAllowed || launcher.ibmPreferred);
    EXPECT_EQ(launcher.mainClass, L"Main");
    EXPECT_FALSE(launcher.failureCheck || launcher.overrideWorkingDir || launcher.pairReturnCode);
    EXPECT_EQ(launcher.systemPath, L"");
    EXPECT_EQ(launcher.libraryPath, L"");
    EXPECT_EQ(launcher.pairProduct, L"");
}

TEST_F(LauncherSettingsTest, LoadSettingsReadsExactWordsExactly) {
    writeSettings(L"[Java Runtime Environment]\r\nMain Class=Main\r\nMinimum Version=any\r\nMaximum Version=any\r\n"
                  L"JVM Type=Server\r\nJVM Source=Favor_JRE\r\nVM Provider=IBM\r\n"
                  L"[Application]\r\nApplication Type=Service\r\nFailure Check=yes\r\nPair Return Code=true\r\n");
    Launcher launcher;
    ASSERT_TRUE(launcher.loadSettings());
    EXPECT_EQ(partsOf(launcher.minimumVersion), (std::vector<int32_t>{0, 0, 0, 0}));
    // "any" means opposite ends: all zeros as the minimum, all 65535 as the maximum. An absent
    // maximum, in contrast, gives zeros.
    EXPECT_EQ(partsOf(launcher.maximumVersion), (std::vector<int32_t>{65535, 65535, 65535, 65535}));
    // "Server" with a capital gives 0, the same as no value at all.
    EXPECT_EQ(launcher.jvmType, 0);
    // "Favor_JRE" clears all three flags, unlike a missing key, which sets them all.
    EXPECT_FALSE(launcher.jdkPreferred || launcher.jrePreferred || launcher.favorMode);
    EXPECT_FALSE(launcher.sunAllowed || launcher.sunPreferred || launcher.jrockitAllowed || launcher.jrockitPreferred);
    EXPECT_TRUE(launcher.ibmAllowed && launcher.ibmPreferred);
    // The application type is compared with its case, so "Service" is not "service", while the yes
    // of Failure Check is taken in any of the spellings tested.
    EXPECT_FALSE(launcher.isService);
    EXPECT_TRUE(launcher.failureCheck);
    // Only yes switches a flag on; "true" does not.
    EXPECT_FALSE(launcher.pairReturnCode);
}

TEST_F(LauncherSettingsTest, LoadSettingsTakesAPlusSectionOnlyMainClassWithItsSpace) {
    writeSettings(L"[Java Runtime Environment+]\r\nMain Class=com.acme.Main\r\n"
                  L"[Application+]\r\nPair Product=C:\\App\\pair.exe\r\n");
    Launcher launcher;
    ASSERT_TRUE(launcher.loadSettings());
    // The value of a section with the plus sign arrives with a space in front, although the plain
    // section has nothing to put before it. The dots are still exchanged, and the space is not
    // trimmed.
    EXPECT_EQ(launcher.mainClass, L" com/acme/Main");
    EXPECT_EQ(launcher.pairProduct, L" C:\\App\\pair.exe");
}

TEST_F(LauncherSettingsTest, LoadSettingsReadsProductInformationFromTheFileOnly) {
    writeSettings(L"[Product Information+]\r\nProduct Name=Plus\r\n"
                  L"[Java Runtime Environment]\r\nMain Class=Main\r\n");
    Launcher launcher;
    ASSERT_TRUE(launcher.loadSettings());
    // The two sections tested above are read with their plus form; for the product texts that form
    // is ignored, so the name stays empty.
    EXPECT_EQ(launcher.productName, L"");
}

TEST_F(LauncherSettingsTest, UserFileHidesJrePathOnceItExists) {
    const std::wstring common = L"[Product Information]\r\nProduct Name=Acme: Tools\r\nProduct Code=3.1\r\n"
                                L"[Java Runtime Environment]\r\nMain Class=Main\r\nJRE Path=C:\\Main\\jre\r\n";
    std::wstring userFolder = appData + L"\\Acme Tools\\3.1";
    std::wstring userFile = userFolder + L"\\" + programFileIni;

    writeSettings(common);
    {
        // Each stage uses a new Launcher, so nothing loaded in an earlier stage can pass for a
        // fresh result.
        Launcher launcher;
        ASSERT_TRUE(launcher.loadSettings());
        EXPECT_EQ(launcher.jrePath, L"C:\\Main\\jre") << "no user file yet";
        EXPECT_FALSE(exists(userFolder)) << "reading creates no folder";
    }

    // The path uses the cleaned product name without its colon, and the folders are made one by
    // one because CreateDirectoryW does not create parents.
    CreateDirectoryW((appData + L"\\Acme Tools").c_str(), nullptr);
    CreateDirectoryW(userFolder.c_str(), nullptr);
    ASSERT_TRUE(writeText(userFile, L"[Java Runtime Environment]\r\nJRE Path=D:\\User\\jre\r\n"));
    {
        Launcher launcher;
        ASSERT_TRUE(launcher.loadSettings());
        EXPECT_EQ(launcher.jrePath, L"D:\\User\\jre");
    }

    // The file now exists but has no JRE Path. The result must be empty and not C:\Main\jre, as it
    // is the existence of the file that decides and not that of the key.
    ASSERT_TRUE(writeText(userFile, L"[Somewhere Else]\r\nx=1\r\n"));
    {
        Launcher launcher;
        ASSERT_TRUE(launcher.loadSettings());
        EXPECT_EQ(launcher.jrePath, L"") << "the user file hides the main settings even without the key";
    }
}

TEST_F(LauncherSettingsTest, UserFileIsIgnoredForAService) {
    writeSettings(L"[Product Information]\r\nProduct Name=Acme\r\nProduct Code=3.1\r\n"
                  L"[Java Runtime Environment]\r\nMain Class=Main\r\nJRE Path=C:\\Main\\jre\r\n"
                  L"[Application]\r\nApplication Type=service\r\n");
    std::wstring userFolder = appData + L"\\Acme\\3.1";
    CreateDirectoryW((appData + L"\\Acme").c_str(), nullptr);
    CreateDirectoryW(userFolder.c_str(), nullptr);
    // The file stands exactly where an ordinary application would find it, so only the application
    // type can be the reason that it is passed over.
    ASSERT_TRUE(writeText(userFolder + L"\\" + programFileIni, L"[Java Runtime Environment]\r\nJRE Path=D:\\User\r\n"));
    Launcher launcher;
    ASSERT_TRUE(launcher.loadSettings());
    EXPECT_TRUE(launcher.isService);
    EXPECT_EQ(launcher.jrePath, L"C:\\Main\\jre");
}

TEST_F(LauncherSettingsTest, WrittenBackFolderIsReadByTheNextStart) {
    writeSettings(L"[Product Information]\r\nProduct Name=Round Trip\r\nProduct Code=1\r\n"
                  L"[Java Runtime Environment]\r\nMain Class=Main\r\nJRE Path=C:\\Main\\jre\r\n");
    {
        Launcher first;
        // Loading has to come before the write-back: product name and code from the settings
        // decide which per-user file is written.
        ASSERT_TRUE(first.loadSettings());
        first.writeBackJrePath(L"E:\\Chosen\\jre\\");
    }
    Launcher second;
    ASSERT_TRUE(second.loadSettings());
    EXPECT_EQ(second.jrePath, L"E:\\Chosen\\jre\\");
    // The choice lives in the per-user file alone; the common file keeps its old folder.
    EXPECT_EQ(profileValue(settingsPath, kRuntime, L"JRE Path"), L"C:\\Main\\jre");
}

}  // namespace
