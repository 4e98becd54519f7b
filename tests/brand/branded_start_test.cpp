// A launcher made by make-launcher.sh starts its application end to end with
// nothing but the "Upgrade Code" in the settings file beside it: the main
// class and the class path come from the settings embedded at build time. The branded images
// are those the brand.build fixture made (BRANDED_LAUNCHER_DIR); the keys are
// those of tests/brand/CMakeLists.txt.
#include <gtest/gtest.h>

#include <cstdlib>

#include "arch_cases.h"
#include "standin_app.h"

namespace e2e {
namespace {

const char kUpgradeCode[] = "{5D2B8F11-3C47-4E9A-B0D6-7A1E2C9F4B38}";

// The images of make-launcher.sh, or those the environment names (the
// branding tool's, made with the same choices).
fs::path brandedDir() {
    const char* chosen = std::getenv("BRANDED_LAUNCHER_DIR");
    return chosen != nullptr && *chosen != '\0' ? fs::path(chosen) : fs::path(BRANDED_LAUNCHER_DIR);
}

fs::path brandedExe(Arch arch) {
    fs::path out = brandedDir();
    return arch == Arch::x86 ? out / "Brand Test.exe" : out / archName(arch) / "Brand Test.exe";
}

// Made with --console.
fs::path brandedConsoleExe(Arch arch) {
    fs::path out = fs::path(BRANDED_LAUNCHER_DIR) / "console";
    return arch == Arch::x86 ? out / "Console Test.exe" : out / "x64" / "Console Test.exe";
}

class BrandedLauncher : public testing::TestWithParam<Arch> {};

TEST_P(BrandedLauncher, FindsItsMainClassInTheEmbeddedSettings) {
    ASSERT_TRUE(fs::exists(brandedExe(GetParam()))) << brandedExe(GetParam()) << " is missing: run brand.build";
    StandinApp app(GetParam(), std::string("[Product Information]\r\nUpgrade Code=") + kUpgradeCode + "\r\n");
    fs::copy_file(brandedExe(GetParam()), app.folder().exePath(), fs::copy_options::overwrite_existing);
    app.folder().writeFile("app.jar", "");  // the class path of the embedded settings

    LaunchResult result = app.run({"eins"}, {"click:1"});

    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_EQ(app.linesAfter("return "), std::vector<std::string>{"com/example/BrandedMain.main"}) << app.record();
    EXPECT_EQ(app.mainCalls(), std::vector<std::vector<std::string>>{{"eins"}}) << app.record();
}

TEST_P(BrandedLauncher, KeepsItsSettingsClosedUnderAnotherUpgradeCode) {
    StandinApp app(GetParam(), "[Product Information]\r\nUpgrade Code={00000000-0000-0000-0000-000000000000}\r\n");
    fs::copy_file(brandedExe(GetParam()), app.folder().exePath(), fs::copy_options::overwrite_existing);

    LaunchResult result = app.run({}, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(), "Main class in der INI-Datei nicht spezifiziert.") << result;
    EXPECT_TRUE(app.mainCalls().empty()) << app.record();
}

TEST_P(BrandedLauncher, ConsoleLauncherWritesToTheCallersPipes) {
    ASSERT_TRUE(fs::exists(brandedConsoleExe(GetParam()))) << brandedConsoleExe(GetParam()) << " is missing";
    StandinApp app(GetParam(),
                   "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n"
                   "[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                   "MainPrint=hallo\\r\\n\r\nMainExitCode=3\r\n");
    fs::copy_file(brandedConsoleExe(GetParam()), app.folder().exePath(), fs::copy_options::overwrite_existing);
    LaunchOptions options;
    options.capture = true;

    LaunchResult ran = app.runWith(options);

    EXPECT_TRUE(ran.windows.empty()) << ran;
    ASSERT_TRUE(ran.exited) << ran;
    EXPECT_EQ(ran.exitCode, 3u) << ran;
    EXPECT_EQ(ran.standardOutput, "hallo\r\n") << ran;

    app.folder().writeSettings("");
    LaunchResult refused = app.runWith(options);

    EXPECT_TRUE(refused.windows.empty()) << refused;
    ASSERT_TRUE(refused.exited) << refused;
    EXPECT_EQ(refused.exitCode, 4294967295u) << refused;
    EXPECT_EQ(refused.standardError, "Main class in der INI-Datei nicht spezifiziert.\r\n") << refused;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, BrandedLauncher, testing::Values(Arch::x86, Arch::x64), archCaseName);
// The branding tool's ARM64 images (the script brands x86 and x64 alone).
INSTANTIATE_TEST_SUITE_P(Arm64, BrandedLauncher, testing::Values(Arch::arm64), archCaseName);

}  // namespace
}  // namespace e2e
