// Resources made by the embed-settings tool, added to a copy of an executable
// the way a build adds them, and read back by the launcher's deciphering.
// The tool's output comes from the folder named by LAUNCHER_TEST_DATA.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/owned_handle.h"
#include "settings/embedded_settings.h"
#include "settings/settings_document.h"

namespace {

// The keys the build gave the tool (tools/embed-settings/CMakeLists.txt).
const wchar_t kUpgradeCode[] = L"{6F1C52A4-0B7E-4D39-9C51-2E8A7D3B1F60}";
const wchar_t kPassphrase[] = L"Fixture passphrase, 7 words & signs!";

std::wstring testDataFolder() {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"LAUNCHER_TEST_DATA", buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"";
    std::wstring folder(buffer, length);
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

std::string readFileBytes(const std::wstring& path) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    if (!file) {
        ADD_FAILURE() << "cannot open test data file, error " << GetLastError();
        return bytes;
    }
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

// The fixture as the launcher should see it: UTF-8 read by Windows itself,
// every line ending in CR LF.
std::wstring expectedSettingsText(const std::wstring& folder) {
    std::string utf8 = readFileBytes(folder + L"embedded-settings.ini");
    std::wstring wide(utf8.size(), L'\0');
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()),
                                     &wide[0], int(wide.size()));
    wide.resize(length > 0 ? length : 0);
    std::wstring text;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) text += L'\r';
        text += wide[i];
    }
    return text;
}

// A copy of this test program with the given RCDATA resources in the neutral
// language, loaded as a data file; deleted again at the end.
class PatchedExecutable {
public:
    explicit PatchedExecutable(const std::vector<std::pair<unsigned, std::string>>& resources) {
        wchar_t self[MAX_PATH];
        wchar_t temp[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        GetTempPathW(MAX_PATH, temp);
        static unsigned counter = 0;
        path_ = std::wstring(temp) + L"embedded-settings-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L".exe";
        if (!CopyFileW(self, path_.c_str(), FALSE)) {
            ADD_FAILURE() << "CopyFileW failed: " << GetLastError();
            return;
        }
        HANDLE update = BeginUpdateResourceW(path_.c_str(), FALSE);
        if (update == nullptr) {
            ADD_FAILURE() << "BeginUpdateResourceW failed: " << GetLastError();
            return;
        }
        for (const auto& [id, bytes] : resources) {
            EXPECT_TRUE(UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(id),
                                        MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                        const_cast<char*>(bytes.data()), DWORD(bytes.size())))
                << "resource " << id << ": " << GetLastError();
        }
        EXPECT_TRUE(EndUpdateResourceW(update, FALSE)) << GetLastError();
        module_.reset(LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        EXPECT_TRUE(module_.valid()) << "LoadLibraryExW failed: " << GetLastError();
    }
    ~PatchedExecutable() {
        module_.reset();
        DeleteFileW(path_.c_str());
    }
    void* module() const { return module_.get(); }

private:
    std::wstring path_;
    LoadedLibrary module_;
};

class EmbeddedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testDataFolder();
        ASSERT_FALSE(folder_.empty()) << "LAUNCHER_TEST_DATA must name the folder of the embed-settings output";
        passphraseResource_ = readFileBytes(folder_ + L"settings-9000.bin");
        settingsResource_ = readFileBytes(folder_ + L"settings-8000.bin");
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

std::string ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST_F(EmbeddedSettings, BothStepsGiveTheFixtureText) {
    PatchedExecutable executable({{9000, passphraseResource_}, {8000, settingsResource_}});
    ASSERT_NE(executable.module(), nullptr);

    EXPECT_EQ(decipherResource(kPassphraseResource, ascii(kUpgradeCode), executable.module()), kPassphrase);
    EXPECT_EQ(decipherResource(kSettingsResource, ascii(kPassphrase), executable.module()), expected_);

    std::wstring text = embeddedSettingsText(kUpgradeCode, executable.module());
    EXPECT_EQ(text, expected_);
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
    for (const wchar_t* upgradeCode : {L"{6F1C52A4-0B7E-4D39-9C51-2E8A7D3B1F61}", L"", L"Grüße"}) {
        std::wstring text = embeddedSettingsText(upgradeCode, executable.module());
        EXPECT_NE(text, expected_) << "upgrade code " << ascii(upgradeCode);
        EXPECT_EQ(text.size(), expected_.size()) << "same length, other text";
    }
    EXPECT_NE(decipherResource(kSettingsResource, "fixture passphrase, 7 words & signs!", executable.module()),
              expected_);
}
