// Start-up without a "Main Class": the launcher says so in an error box and
// ends with -1; with the class in the embedded settings it goes on.
#include <gtest/gtest.h>

#include "arch_cases.h"
#include "launcher_run.h"

namespace e2e {
namespace {

// Three tests compare this with the whole message; the embedded-settings test searches for it
// instead and must find no window that holds it.
const char kMainClassMissing[] = "Main class in der INI-Datei nicht spezifiziert.";
// Only the start of the dialog's text: windowsWithText also finds a part of a message, so whatever
// follows the colon is left open.
const char kRuntimeNotFound[] =
    "Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE "
    "(neueste Version) von:";
const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it

struct SettingsCase {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores, and has to differ from row to row.
    const char* name;
    const char* settings;  // nullptr: no settings file at all
};

// Four ways to have no class, all with the same outcome: no file, the right section without the
// key, the key without a value, and the key with a value but under "Application", which must not
// count.
const SettingsCase kWithoutMainClass[] = {
    {"NoSettingsFile", nullptr},
    {"OtherKeysOnly",
     "[Product Information]\r\nProduct Name=Demo\r\n\r\n"
     "[Java Runtime Environment]\r\nMinimum Version=1.8\r\nJVM Type=server\r\n\r\n"
     "[Application]\r\nFailure Check=Yes\r\n"},
    {"EmptyMainClass", "[Java Runtime Environment]\r\nMain Class=\r\n"},
    {"MainClassInAnotherSection", "[Application]\r\nMain Class=com.example.Main\r\n"},
};

class MissingMainClass : public testing::TestWithParam<std::tuple<Arch, SettingsCase>> {};

TEST_P(MissingMainClass, ShowsTheErrorBoxAndEndsWithMinusOne) {
    Arch arch = std::get<0>(GetParam());
    const SettingsCase& settings = std::get<1>(GetParam());
    AppFolder app(arch);
    // The null row must leave no file beside the exe; writing an empty text instead would test a
    // file that exists but says nothing.
    if (settings.settings != nullptr) app.writeSettings(settings.settings);

    // The box waits for an answer, so the run needs one to end: "click:1" presses the button with
    // id 1, OK.
    LaunchResult result = runLauncher(app, {}, {"click:1"});

    // ASSERT, not EXPECT: windows[0] is read next and does not exist when no box came up.
    ASSERT_EQ(result.windows.size(), 1u) << result;
    const Window& box = result.windows[0];
    EXPECT_TRUE(box.isDialog()) << result;
    EXPECT_EQ(box.messageText(), kMainClassMissing) << result;
    EXPECT_EQ(box.caption, "Error") << "no caption of its own: Wine's default\n" << result;
    EXPECT_TRUE(box.showsIcon()) << result;
    EXPECT_EQ(box.buttonIds(), std::vector<std::uint32_t>{1}) << result;
    EXPECT_EQ(box.owner, 0u) << "shown before any splash window, so it has no owner\n" << result;
    // Stays empty only if the click found its button; an id the box lacks would leave an error
    // text here.
    EXPECT_EQ(box.answerError, "") << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

// The architecture comes first because every row runs once for each, and two tests of one suite
// must not share a name.
std::string caseName(const testing::TestParamInfo<MissingMainClass::ParamType>& info) {
    return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, MissingMainClass,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64),
                                          testing::ValuesIn(kWithoutMainClass)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Arm64, MissingMainClass,
                         testing::Combine(testing::Values(Arch::arm64),
                                          testing::ValuesIn(kWithoutMainClass)),
                         caseName);

// However the box is closed, the start-up has failed.
class MainClassBoxClosedOtherwise : public testing::TestWithParam<std::tuple<Arch, const char*>> {};

TEST_P(MainClassBoxClosedOtherwise, AlsoEndsWithMinusOne) {
    // No settings are written at all, which is the shortest way to the box.
    AppFolder app(std::get<0>(GetParam()));
    LaunchResult result = runLauncher(app, {}, {std::get<1>(GetParam())});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(), kMainClassMissing) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, MainClassBoxClosedOtherwise,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64),
                                          testing::Values("escape", "close")),
                         [](const testing::TestParamInfo<MainClassBoxClosedOtherwise::ParamType>& info) {
                             // The answer itself serves as the name. That works for "escape" and
                             // "close", but "click:1" could not be added to the values as it is,
                             // since a colon is not allowed in a test name.
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

// The embedded settings are found through the "Upgrade Code" of the settings
// file beside the exe, which then holds nothing else.
class EmbeddedMainClass : public testing::TestWithParam<Arch> {
protected:
    // Used both for embedding and, in the test that succeeds, for the file beside the exe: the
    // embedded class is found only when the two codes agree.
    static constexpr const char* kUpgradeCode = "{3B9E4C21-7A55-4F0E-8D6A-0C1F2E3D4B5A}";
    // Goes into embedSettings only; the settings file written by these tests carries the upgrade
    // code and no passphrase.
    static constexpr const char* kPassphrase = "end-to-end passphrase";

    void embedMainClass(const AppFolder& app) const {
        app.embedSettings("[Java Runtime Environment]\r\nMain Class=com.example.Main\r\n", kUpgradeCode,
                          kPassphrase);
    }
    static std::string settingsWithUpgradeCode(const std::string& code) {
        return "[Product Information]\r\nUpgrade Code=" + code + "\r\n";
    }
};

TEST_P(EmbeddedMainClass, IsEnoughWithoutOneInTheSettingsFile) {
    AppFolder app(GetParam());
    embedMainClass(app);
    app.writeSettings(settingsWithUpgradeCode(kUpgradeCode));

    // Start-up goes on to the runtime search; the test prefix has no Java
    // runtime, so it ends in the runtime-not-found dialog, cancelled here.
    LaunchResult result = runLauncher(app, {}, {"click:2"});

    // The number of windows alone would prove nothing, as a launcher that missed the embedded
    // class would show one box too. The text tells the two apart.
    EXPECT_TRUE(result.windowsWithText(kMainClassMissing).empty()) << result;
    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windowsWithText(kRuntimeNotFound).size(), 1u) << result;
    ASSERT_TRUE(result.exited) << result;
    // The same -1 as for a missing class, so the exit code cannot show how far start-up came.
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

TEST_P(EmbeddedMainClass, StaysClosedUnderAnotherUpgradeCode) {
    AppFolder app(GetParam());
    embedMainClass(app);
    // A code in the same form that differs from kUpgradeCode. The class is embedded all the same,
    // yet the launcher must behave as if there were none.
    app.writeSettings(settingsWithUpgradeCode("{00000000-0000-0000-0000-000000000000}"));

    LaunchResult result = runLauncher(app, {}, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(), kMainClassMissing) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, EmbeddedMainClass, testing::Values(Arch::x86, Arch::x64),
                         archCaseName);
INSTANTIATE_TEST_SUITE_P(Arm64, EmbeddedMainClass, testing::Values(Arch::arm64),
                         archCaseName);

}  // namespace
}  // namespace e2e
