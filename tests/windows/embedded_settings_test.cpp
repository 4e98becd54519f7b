// Resources made by the embed-settings tool, added to a copy of an executable
// the way a build adds them, and read back by the launcher's deciphering.
// The tool's output comes from the folder named by LAUNCHER_TEST_DATA.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/owned_handle.h"
#include "settings/embedded_settings.h"
#include "settings/settings_cipher.h"
#include "settings/settings_document.h"

namespace {

// The keys the build gave the tool (tools/embed-settings/CMakeLists.txt).
const wchar_t kUpgradeCode[] = L"{6F1C52A4-0B7E-4D39-9C51-2E8A7D3B1F60}";
// Used in two roles: as the text expected from resource 9000, and as the key for resource 8000.
const wchar_t kPassphrase[] = L"Fixture passphrase, 7 words & signs!";

std::wstring testDataFolder() {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"LAUNCHER_TEST_DATA", buffer, MAX_PATH);
    // The call returns 0 for an unset variable and the needed size when the buffer is too small.
    // Both give an empty folder, which SetUp turns into a fatal failure.
    if (length == 0 || length >= MAX_PATH) return L"";
    std::wstring folder(buffer, length);
    // back() needs a non-empty string, which the check above ensures. The separator is added so
    // that callers can append a file name directly.
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

std::string readFileBytes(const std::wstring& path) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    if (!file) {
        // Recorded as a non-fatal failure, since a function with a result cannot use a fatal
        // check; the empty string returned then stops SetUp.
        ADD_FAILURE() << "cannot open test data file, error " << GetLastError();
        return bytes;
    }
    char chunk[4096];
    // At the end of the file ReadFile succeeds with 0 bytes read, so the count has to be tested as
    // well as the result.
    DWORD read = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

// The fixture as the launcher should see it: UTF-8 read by Windows itself,
// every line ending in CR LF.
std::wstring expectedSettingsText(const std::wstring& folder) {
    std::string utf8 = readFileBytes(folder + L"embedded-settings.ini");
    // UTF-16 never needs more units than UTF-8 needs bytes: ü takes 2 bytes and 1 unit, a
    // character beyond U+FFFF 4 bytes and 2 units. One call therefore suffices, and the spare
    // units are cut off afterwards.
    std::wstring wide(utf8.size(), L'\0');
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()),
                                     &wide[0], int(wide.size()));
    // Invalid UTF-8 makes the conversion return 0, which leaves the text empty and is caught in
    // SetUp.
    wide.resize(length > 0 ? length : 0);
    std::wstring text;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // A line feed that already follows a carriage return stays as it is, so a fixture checked
        // out with either line ending gives the same text. The test for i == 0 keeps wide[i - 1]
        // inside the string.
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) text += L'\r';
        text += wide[i];
    }
    return text;
}

// The language comes last and has a default, so most tests give just the id and the bytes.
struct RcData {
    unsigned id;
    std::string bytes;
    WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
};

// A copy of this test program with the given RCDATA resources (in the
// neutral language unless given), loaded as a data file; deleted again at
// the end.
class PatchedExecutable {
public:
    // A constructor cannot report an error by return value, so each failed step is recorded and
    // module_ stays empty. Tests must therefore check module() for null before using it.
    explicit PatchedExecutable(const std::vector<RcData>& resources) {
        wchar_t self[MAX_PATH];
        wchar_t temp[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        GetTempPathW(MAX_PATH, temp);
        static unsigned counter = 0;
        // The process id separates test programs running at once, and the counter separates
        // several copies within one program, such as the two that the state test holds together.
        path_ = std::wstring(temp) + L"embedded-settings-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L".exe";
        if (!CopyFileW(self, path_.c_str(), FALSE)) {
            ADD_FAILURE() << "CopyFileW failed: " << GetLastError();
            return;
        }
        // FALSE keeps the resources the program already has; the new ones are added to them.
        HANDLE update = BeginUpdateResourceW(path_.c_str(), FALSE);
        if (update == nullptr) {
            ADD_FAILURE() << "BeginUpdateResourceW failed: " << GetLastError();
            return;
        }
        for (const RcData& resource : resources) {
            // The size comes from the string's length, so zero bytes inside the enciphered data
            // are kept.
            EXPECT_TRUE(UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(resource.id), resource.language,
                                        const_cast<char*>(resource.bytes.data()), DWORD(resource.bytes.size())))
                << "resource " << resource.id << " language " << resource.language << ": " << GetLastError();
        }
        // The updates reach the file here, with FALSE meaning that they are not discarded. Until
        // then they are merely queued, so the file must not be loaded earlier.
        EXPECT_TRUE(EndUpdateResourceW(update, FALSE)) << GetLastError();
        // Mapped as data, the copy can be searched for resources without running any of its code.
        module_.reset(LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        EXPECT_TRUE(module_.valid()) << "LoadLibraryExW failed: " << GetLastError();
    }
    ~PatchedExecutable() {
        // The module must be released before the file is deleted, since Windows does not delete a
        // file while it is mapped. Members are destroyed only after this body, so the release has
        // to be explicit.
        module_.reset();
        DeleteFileW(path_.c_str());
    }
    // The handle still belongs to this object and ends with it.
    void* module() const { return module_.get(); }

private:
    std::wstring path_;
    LoadedLibrary module_;
};

// Reads the tool's output anew for each test. A fatal check in SetUp keeps the test body from
// running, so the tests can take all four members as filled.
class EmbeddedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testDataFolder();
        ASSERT_FALSE(folder_.empty()) << "LAUNCHER_TEST_DATA must name the folder of the embed-settings output";
        passphraseResource_ = readFileBytes(folder_ + L"settings-9000.bin");
        settingsResource_ = readFileBytes(folder_ + L"settings-8000.bin");
        // The expected text is built from the plain fixture by Windows' own conversion,
        // independently of the code under test.
        expected_ = expectedSettingsText(folder_);
        ASSERT_FALSE(passphraseResource_.empty());
        ASSERT_FALSE(settingsResource_.empty());
        ASSERT_FALSE(expected_.empty());
    }

    std::wstring folder_;
    std::string passphraseResource_;
    std::string settingsResource_;
    std::wstring expected_;
};

// Cuts each wide character to one char, which keeps ASCII text unchanged. Other characters lose
// their meaning, so such results are fit for failure messages and not for comparison.
std::string ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST_F(EmbeddedSettings, BothStepsGiveTheFixtureText) {
    PatchedExecutable executable({{9000, passphraseResource_}, {8000, settingsResource_}});
    ASSERT_NE(executable.module(), nullptr);

    // The two steps are checked one by one before the whole chain, so a failure shows whether the
    // passphrase or the settings went wrong.
    EXPECT_EQ(decipherResource(kPassphraseResource, ascii(kUpgradeCode), executable.module()), kPassphrase);
    EXPECT_EQ(decipherResource(kSettingsResource, ascii(kPassphrase), executable.module()), expected_);

    std::wstring text = embeddedSettingsText(kUpgradeCode, executable.module());
    EXPECT_EQ(text, expected_);
    // Parsing the text shows that characters outside ASCII survive as well: ü and ß need one
    // UTF-16 unit each, and U+1D11E in the class path needs a surrogate pair.
    SettingsDocument document;
    document.parse(text);
    std::wstring mainClass;
    document.getValue(L"Java Runtime Environment", L"Main Class", mainClass);
    EXPECT_EQ(mainClass, L"com.example.grüße.Start");
    std::wstring classPath;
    document.getValue(L"Class Path", L"Class Path", classPath);
    EXPECT_EQ(classPath, L"lib\\app.jar;lib\\\U0001D11E-notes.jar");
}

TEST_F(EmbeddedSettings, WithoutResource8000TheTextIsEmpty) {
    PatchedExecutable executable({{9000, passphraseResource_}});
    ASSERT_NE(executable.module(), nullptr);
    // A resource that does not exist gives empty text, even though the key for it is right.
    EXPECT_EQ(decipherResource(kSettingsResource, ascii(kPassphrase), executable.module()), L"");
    EXPECT_EQ(embeddedSettingsText(kUpgradeCode, executable.module()), L"");
}

TEST_F(EmbeddedSettings, WithoutAnyResourceTheTextIsEmpty) {
    PatchedExecutable executable({});
    ASSERT_NE(executable.module(), nullptr);
    EXPECT_EQ(embeddedSettingsText(kUpgradeCode, executable.module()), L"");
}

TEST_F(EmbeddedSettings, AWrongKeyGivesOtherTextAndNoCrash) {
    PatchedExecutable executable({{9000, passphraseResource_}, {8000, settingsResource_}});
    ASSERT_NE(executable.module(), nullptr);
    // The first code differs from the right one in its last digit alone, the second is empty, and
    // the third has characters outside ASCII.
    for (const wchar_t* upgradeCode : {L"{6F1C52A4-0B7E-4D39-9C51-2E8A7D3B1F61}", L"", L"Grüße"}) {
        std::wstring text = embeddedSettingsText(upgradeCode, executable.module());
        EXPECT_NE(text, expected_) << "upgrade code " << ascii(upgradeCode);
        // Deciphering with a wrong key changes the characters but not their number, so the length
        // cannot be used to recognise a wrong key.
        EXPECT_EQ(text.size(), expected_.size()) << "same length, other text";
    }
    // This key differs from the right one in the case of its first letter, which must be enough to
    // spoil the text.
    EXPECT_NE(decipherResource(kSettingsResource, "fixture passphrase, 7 words & signs!", executable.module()),
              expected_);
}

// The trace must not call settings "found" that the Upgrade Code cannot open.
TEST_F(EmbeddedSettings, StateTellsReadableFromUnreadableAndNone) {
    // Both copies are alive at the same time, so the answer has to come from the module passed in.
    PatchedExecutable both({{9000, passphraseResource_}, {8000, settingsResource_}});
    PatchedExecutable none({});
    ASSERT_NE(both.module(), nullptr);
    ASSERT_NE(none.module(), nullptr);
    EXPECT_EQ(embeddedSettingsState(kUpgradeCode, both.module()), EmbeddedSettingsState::Readable);
    // The codes that give garbled text in the test above must here be told apart from the absence
    // of settings.
    for (const wchar_t* wrong : {L"{6F1C52A4-0B7E-4D39-9C51-2E8A7D3B1F61}", L"", L"Grüße"})
        EXPECT_EQ(embeddedSettingsState(wrong, both.module()), EmbeddedSettingsState::Unreadable) << ascii(wrong);
    EXPECT_EQ(embeddedSettingsState(kUpgradeCode, none.module()), EmbeddedSettingsState::None);
}

TEST(StoredPassphrase, OnlyPrintableAsciiAndNotEmpty) {
    EXPECT_TRUE(isStoredPassphrase(L"fixture passphrase, 7 words & signs!"));
    // Space and tilde are the first and last printable ASCII characters, 0x20 and 0x7E, so both
    // ends of the range are covered; 0x7F below is the first one past it.
    EXPECT_TRUE(isStoredPassphrase(L" ~"));
    // One unsuitable character anywhere is enough to reject the text, be it a control character or
    // a letter outside ASCII.
    for (const wchar_t* text : {L"", L"tab\there", L"gr\u00fc\u00dfe", L"\x7f", L"line\n"})
        EXPECT_FALSE(isStoredPassphrase(text)) << ascii(text);
}

namespace {

const char kLanguagePassphrase[] = "language passphrase";

// Resource 8000 holding the text, enciphered as embed-settings does.
RcData settingsIn(WORD language, const std::u16string& text) {
    // Copying by iterators keeps zero bytes, at which a conversion from a C string would stop.
    std::vector<std::uint8_t> bytes = encipherText(text, kLanguagePassphrase);
    return {kSettingsResource, std::string(bytes.begin(), bytes.end()), language};
}

// One row of the language table. Because each resource's text names its own language, the text
// read back tells which resource was taken.
struct LanguageCase {
    const char* name;
    WORD user;                     // the user's default language
    std::vector<WORD> languages;   // resource 8000 in each, its text naming the language
    const wchar_t* expected;       // the text read: the language taken
};

// A language id holds the sublanguage above the lowest ten bits and the primary language in them.
// English is 9 and its UK sublanguage 2, so kEnglishUk is 2 * 1024 + 9 = 2057; kNeutral is 0.
constexpr WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // English's default
constexpr WORD kEnglishUk = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);
constexpr WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);           // German's default
constexpr WORD kGermanAustria = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN);

std::u16string languageText(WORD language) {
    // There is no to_string for char16_t text, so the digits are widened one by one, which is
    // exact for ASCII. 1033 gives language=1033.
    std::string digits = std::to_string(language);
    return u"language=" + std::u16string(digits.begin(), digits.end());
}

}  // namespace

// The user's own language wins over the neutral resource; without it, the
// default sublanguage of the user's primary language; then the neutral one.
TEST(EmbeddedSettingsLanguage, UserLanguageThenPrimaryLanguageThenNeutral) {
    // The rows vary the order in which the languages are added as well as the set, so a lookup
    // that simply took the first resource would fail. In NeutralOverOtherLanguages both German
    // resources are passed over for a user with English.
    const LanguageCase cases[] = {
        {"UserOverNeutral", kEnglishUk, {kNeutral, kEnglishUk, kEnglishUs}, L"language=2057"},
        {"UserOverNeutralListedFirst", kGermanAustria, {kGermanAustria, kNeutral}, L"language=3079"},
        {"PrimaryOverNeutral", kGermanAustria, {kNeutral, kGerman}, L"language=1031"},
        {"PrimaryAlone", kEnglishUk, {kEnglishUs}, L"language=1033"},
        {"NeutralOverOtherLanguages", kEnglishUk, {kGerman, kNeutral, kGermanAustria}, L"language=0"},
        {"UserWithDefaultSublanguage", kGerman, {kNeutral, kGerman}, L"language=1031"},
        {"NeutralAlone", kGerman, {kNeutral}, L"language=0"},
    };
    for (const LanguageCase& c : cases) {
        std::vector<RcData> resources;
        for (WORD language : c.languages) resources.push_back(settingsIn(language, languageText(language)));
        PatchedExecutable executable(resources);
        // A fatal check inside the loop ends the whole test, so the rows after it are not tried;
        // the row's name in the message shows where it stopped.
        ASSERT_NE(executable.module(), nullptr) << c.name;
        // The user's language is passed in, so the table gives the same results whatever language
        // the session has.
        EXPECT_EQ(decipherResource(kSettingsResource, kLanguagePassphrase, executable.module(), c.user), c.expected)
            << c.name;
    }
}

// Without a language given, the user's default language of the session
// decides: on the rig English (United States).
TEST(EmbeddedSettingsLanguage, TheSessionsUserLanguageDecides) {
    // The expected text depends on the session, so another language stops the test here with the
    // reason, not later with a puzzling mismatch.
    ASSERT_EQ(GetUserDefaultLangID(), kEnglishUs) << "the rig runs in English";
    PatchedExecutable executable({settingsIn(kNeutral, languageText(kNeutral)),
                                  settingsIn(kEnglishUs, languageText(kEnglishUs)),
                                  settingsIn(kGerman, languageText(kGerman))});
    ASSERT_NE(executable.module(), nullptr);
    // The last argument is left out, which makes the lookup use the session's language. All three
    // resources are present, so 1033 must win over the neutral one.
    EXPECT_EQ(decipherResource(kSettingsResource, kLanguagePassphrase, executable.module()), L"language=1033");
}
