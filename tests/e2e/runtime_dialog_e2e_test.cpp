// No Java runtime anywhere (no "JRE Path", nothing beside the exe, none in
// the registry): the launcher asks for one in dialog 201 and, when the user
// declines, ends with -1.
#include <gtest/gtest.h>

#include "arch_cases.h"
#include "launcher_run.h"

namespace e2e {
namespace {

const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
const char kCaption[] = "JRE nicht gefunden";
const char kDownloadAddress[] = "https://www.java.com/de/download/";
// Both openings stop inside a parenthesis; each case appends its version wording and the closing
// ") von:".
const char kAnyRuntime[] =
    "Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE (";
const char kServerRuntime[] =
    "Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE mit "
    "Server JVM (";

// One row of the table: the settings that state a requirement and the complete sentence the dialog
// must build from them.
struct RequirementCase {
    const char* name;
    const char* runtimeSettings;  // lines of "Java Runtime Environment" besides "Main Class"
    std::string expectedMessage;
};

const RequirementCase kRequirements[] = {
    {"NoBounds", "", std::string(kAnyRuntime) + "neueste Version) von:"},
    {"Minimum", "Minimum Version=1.8\r\n", std::string(kAnyRuntime) + "minimum Version 1.8) von:"},
    {"ClientType", "Maximum Version=1.8\r\nJVM Type=client\r\n", std::string(kAnyRuntime) + "maximum Version 1.8) von:"},
    {"FavorServer", "Minimum Version=1.7\r\nMaximum Version=1.7\r\nJVM Type=favor_server\r\n",
     std::string(kAnyRuntime) + "Version 1.7 erforderlich) von:"},
    {"Server", "Minimum Version=1.6\r\nMaximum Version=1.8\r\nJVM Type=server\r\n",
     std::string(kServerRuntime) + "Version zwischen 1.6 und 1.8) von:"},
};

// The extra lines land in the section opened here because they directly follow "Main Class", so
// each must bring its own line end. An empty string leaves the main class as the sole setting.
void writeSettings(const AppFolder& app, const std::string& runtimeSettings) {
    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.Main\r\n" + runtimeSettings);
}

class RuntimeDialogText : public testing::TestWithParam<std::tuple<Arch, RequirementCase>> {};

TEST_P(RuntimeDialogText, SaysWhatIsNeededWithOkDisabled) {
    const RequirementCase& requirement = std::get<1>(GetParam());
    AppFolder app(std::get<0>(GetParam()));
    writeSettings(app, requirement.runtimeSettings);

    // Cancelling through button 2 lets the launcher end by itself; the dialog is then examined
    // from what the run recorded.
    LaunchResult result = runLauncher(app, {}, {"click:2"});

    // Fatal on purpose: with no window recorded, the access to the first element below would be
    // invalid. The ASSERT_NE lines guard the control pointers in the same way.
    ASSERT_EQ(result.windows.size(), 1u) << result;
    const Window& dialog = result.windows[0];
    EXPECT_TRUE(dialog.isDialog()) << result;
    EXPECT_EQ(dialog.caption, kCaption) << result;
    // No owner: the dialog stands alone, with no launcher window behind it.
    EXPECT_EQ(dialog.owner, 0u) << result;
    ASSERT_NE(dialog.control(203), nullptr) << result;
    EXPECT_EQ(dialog.control(203)->text, requirement.expectedMessage) << result;
    ASSERT_NE(dialog.control(1), nullptr) << result;
    EXPECT_FALSE(dialog.control(1)->enabled) << "OK waits for a folder with a VM library\n" << result;
    ASSERT_NE(dialog.control(2), nullptr) << result;
    EXPECT_TRUE(dialog.control(2)->enabled) << result;
    ASSERT_NE(dialog.control(201), nullptr) << result;
    EXPECT_EQ(dialog.control(201)->text, "") << result;
    ASSERT_NE(dialog.control(202), nullptr) << result;
    EXPECT_TRUE(dialog.control(202)->enabled) << result;
    ASSERT_NE(dialog.control(205), nullptr) << result;
    EXPECT_EQ(dialog.control(205)->text, kDownloadAddress) << result;
    // A static control reports clicks to its dialog only with this style bit, so without it the
    // address would be plain text.
    EXPECT_TRUE(dialog.control(205)->style & 0x100u) << "SS_NOTIFY: the address is a link\n" << result;
    EXPECT_TRUE(dialog.showsIcon()) << result;
    EXPECT_EQ(dialog.answerError, "") << result;

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

// Two architectures times five requirements give ten tests. Arm64 is instantiated separately
// below, so its five can be selected or left out by their prefix.
INSTANTIATE_TEST_SUITE_P(BothArchs, RuntimeDialogText,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kRequirements)),
                         archAndCaseName<RuntimeDialogText::ParamType>);
INSTANTIATE_TEST_SUITE_P(Arm64, RuntimeDialogText,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kRequirements)),
                         archAndCaseName<RuntimeDialogText::ParamType>);

// Abbrechen, the close box (both ways it arrives) and Escape all decline.
class RuntimeDialogDeclined : public testing::TestWithParam<std::tuple<Arch, const char*>> {};

// Each way of declining must look the same from outside: one dialog, no follow-up message, exit
// code -1 and no trace in the settings.
TEST_P(RuntimeDialogDeclined, EndsWithMinusOne) {
    AppFolder app(std::get<0>(GetParam()));
    writeSettings(app, "JVM Type=server\r\n");

    LaunchResult result = runLauncher(app, {}, {std::get<1>(GetParam())});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].caption, kCaption) << result;
    EXPECT_EQ(result.windows[0].answerError, "") << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_FALSE(result.timedOut) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    // Nothing was chosen, so nothing is written back.
    int written = 0;
    // Adds 1 for a regular file and 0 for a folder, so empty folders are tolerated. The iterator
    // throws if the per-user folder itself does not exist, which also fails the test.
    for (const auto& entry : fs::recursive_directory_iterator(app.appData())) written += entry.is_regular_file();
    EXPECT_EQ(written, 0) << "per-user settings written for a declined dialog";
    // The settings written above hold no "JRE Path", so finding one here would mean the launcher
    // had added it.
    EXPECT_EQ(app.readFile("launcher.ini").find("JRE Path"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothArchs, RuntimeDialogDeclined,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64),
                                          testing::Values("click:2", "close", "sysclose", "escape")),
                         [](const testing::TestParamInfo<RuntimeDialogDeclined::ParamType>& info) {
                             std::string answer = std::get<1>(info.param);
                             // Test names may hold only letters, digits and underscores, so the
                             // colon of "click:2" has to go; the other answers are valid as they
                             // are.
                             if (answer == "click:2") answer = "cancel";
                             return archName(std::get<0>(info.param)) + "_" + answer;
                         });

}  // namespace
}  // namespace e2e
