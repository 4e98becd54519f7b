// The address below the runtime-not-found text: "Download URL" replaces the
// built-in one in dialog 201 and in the console launcher's message, but
// only with a web address, since the link opens it through the shell.
#include <gtest/gtest.h>

#include "launcher_run.h"

namespace e2e {
namespace {

// Starts the launcher with no runtime in its application folder, so that each run ends in the
// not-found message, and compares the address offered there. One suite varies "Download URL"; the
// other leaves it out and varies what the application needs. Both look at the two ways out,
// control 205 of the dialog and the error output of the console launcher. Every row of the tables
// runs with the x86 and the x64 launcher.
const char kBuiltInAddress[] = "https://www.java.com/de/download/";
const char kNotFoundText[] =
    "Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE "
    "(neueste Version) von:";

// The setting is accepted where shown repeats it, and refused where shown is the built-in address.
struct AddressCase {
    const char* name;
    const char* setting;  // the value of "Download URL"
    const char* shown;
};

const AddressCase kAddresses[] = {
    {"WebAddress", "https://adoptium.net/de/temurin/releases/?version=21", "https://adoptium.net/de/temurin/releases/?version=21"},
    {"PlainHttp", "http://intranet.example/java", "http://intranet.example/java"},
    {"ProgramPath", "C:\\Windows\\notepad.exe", kBuiltInAddress},
    {"FileAddress", "file:///C:/Windows/notepad.exe", kBuiltInAddress},
    {"WithSpace", "https://example.org/java calc.exe", kBuiltInAddress},
};

void writeSettings(const AppFolder& app, const AddressCase& address) {
    app.writeSettings(std::string("[Java Runtime Environment]\r\nMain Class=com.example.Main\r\nDownload URL=") +
                      address.setting + "\r\n");
}

class DownloadAddress : public testing::TestWithParam<std::tuple<Arch, AddressCase>> {};

TEST_P(DownloadAddress, DialogLinksToTheChosenAddress) {
    const AddressCase& address = std::get<1>(GetParam());
    AppFolder app(std::get<0>(GetParam()));
    writeSettings(app, address);

    // Button 2 closes the dialog; the launcher must then end by itself, which the checks of exited
    // and exitCode rely on.
    LaunchResult result = runLauncher(app, {}, {"click:2"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    const Window& dialog = result.windows[0];
    EXPECT_EQ(dialog.caption, "JRE nicht gefunden") << result;
    ASSERT_NE(dialog.control(205), nullptr) << result;
    EXPECT_EQ(dialog.control(205)->text, address.shown) << result;
    ASSERT_TRUE(result.exited) << result;
    // This is -1 read as an unsigned 32-bit number.
    EXPECT_EQ(result.exitCode, 4294967295u) << result;
}

TEST_P(DownloadAddress, ConsoleLauncherWritesTheChosenAddress) {
    const AddressCase& address = std::get<1>(GetParam());
    AppFolder app(std::get<0>(GetParam()), AppFolder::Console{});
    writeSettings(app, address);
    LaunchOptions options;
    options.capture = true;

    LaunchResult result = runLauncher(app, {}, {}, options);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 4294967295u) << result;
    EXPECT_TRUE(result.windows.empty()) << result;
    // The whole output is compared, so a missing line break or a further line fails the case.
    EXPECT_EQ(result.standardError, std::string(kNotFoundText) + "\r\n" + address.shown + "\r\n") << result;
}

// java.com offers Java 8 only: an application that needs 9 or later, by its
// modules or its "Minimum Version", is sent to current runtimes it can use,
// in the dialog and on the console.
struct NeedsCase {
    const char* name;
    // Whole lines, each with its own line end, since they are appended directly to the section
    // header.
    const char* lines;
    const char* shown;
};

// No row sets "Download URL". A main module alone leads to version 11, a minimum of 17 to version
// 17, and 1.8, the old spelling of Java 8, stays with the built-in address.
const NeedsCase kNeeds[] = {
    {"MainModule", "Main Module=app\r\n", "https://adoptium.net/temurin/releases/?version=11"},
    {"Minimum17", "Main Class=com.example.Main\r\nMinimum Version=17\r\n",
     "https://adoptium.net/temurin/releases/?version=17"},
    {"Minimum1.8", "Main Class=com.example.Main\r\nMinimum Version=1.8\r\n", kBuiltInAddress},
};

class NeedsNewerJava : public testing::TestWithParam<std::tuple<Arch, NeedsCase>> {};

TEST_P(NeedsNewerJava, DialogAndConsoleSendTheUserToCurrentRuntimes) {
    const NeedsCase& needs = std::get<1>(GetParam());
    AppFolder app(std::get<0>(GetParam()));
    app.writeSettings(std::string("[Java Runtime Environment]\r\n") + needs.lines);
    LaunchResult result = runLauncher(app, {}, {"click:2"});
    ASSERT_EQ(result.windows.size(), 1u) << result;
    ASSERT_NE(result.windows[0].control(205), nullptr) << result;
    EXPECT_EQ(result.windows[0].control(205)->text, needs.shown) << result;

    AppFolder console(std::get<0>(GetParam()), AppFolder::Console{});
    console.writeSettings(std::string("[Java Runtime Environment]\r\n") + needs.lines);
    LaunchOptions options;
    options.capture = true;
    LaunchResult written = runLauncher(console, {}, {}, options);
    ASSERT_TRUE(written.exited) << written;
    // Only the address is looked for, but with line breaks on both sides: it must fill a line, so
    // version=17 would not be found in version=170.
    EXPECT_NE(written.standardError.find(std::string("\r\n") + needs.shown + "\r\n"), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, NeedsNewerJava,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kNeeds)),
                         [](const testing::TestParamInfo<NeedsNewerJava::ParamType>& info) {
                             std::string name = std::get<1>(info.param).name;
                             // GoogleTest names take only letters, digits and underscores, so
                             // Minimum1.8 becomes Minimum1_8.
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return archName(std::get<0>(info.param)) + "_" + name;
                         });

INSTANTIATE_TEST_SUITE_P(BothArchs, DownloadAddress,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kAddresses)),
                         [](const testing::TestParamInfo<DownloadAddress::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
