// The address below the runtime-not-found text: "Download URL" replaces the
// built-in one in dialog 201 and in the console launcher's message, but
// only with a web address, since the link opens it through the shell.
#include <gtest/gtest.h>

#include "launcher_run.h"

namespace e2e {
namespace {

const char kBuiltInAddress[] = "https://www.java.com/de/download/";
const char kNotFoundText[] =
    "Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE "
    "(neueste Version) von:";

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

    LaunchResult result = runLauncher(app, {}, {"click:2"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    const Window& dialog = result.windows[0];
    EXPECT_EQ(dialog.caption, "JRE nicht gefunden") << result;
    ASSERT_NE(dialog.control(205), nullptr) << result;
    EXPECT_EQ(dialog.control(205)->text, address.shown) << result;
    ASSERT_TRUE(result.exited) << result;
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
    EXPECT_EQ(result.standardError, std::string(kNotFoundText) + "\r\n" + address.shown + "\r\n") << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, DownloadAddress,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kAddresses)),
                         [](const testing::TestParamInfo<DownloadAddress::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
