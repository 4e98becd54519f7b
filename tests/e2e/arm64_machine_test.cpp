// Runtimes of three machines. An x86 or x64 launcher whose only fitting
// runtime is an ARM64 one starts the "Pair Product ARM64" companion with its
// own command line. The host's Wine runs no ARM64 program, so the companion
// here is a launcher of the scenario's own build with a runtime of its own:
// what it ran shows that it was started, and how. The arm64 launcher, run
// by the arm64 Wine, takes only ARM64 runtimes and passes over the others
// with their machine in the trace.
#include <gtest/gtest.h>

#include "arch_cases.h"
#include "vendor_keys.h"

namespace e2e {
namespace {

using namespace vendor_keys;

const char kCompanionNotStarted[] =
    "Windows Fehler: konnte das Partnerprogramm nicht starten (Fehlernummer = 2).\n";

// The one process the launcher started, as the probe saw it; null for none or several.
const ProbeEvent* startedChild(const LaunchResult& result) {
    const ProbeEvent* found = nullptr;
    for (const ProbeEvent& event : processEvents(result)) {
        if (event.event != "child" || event.parent != result.pid) continue;
        if (found != nullptr) return nullptr;
        found = &event;
    }
    return found;
}

LaunchOptions traced(const fs::path& traceFile) {
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};
    return options;
}

// An application whose settings name an ARM64 companion, an ARM64 runtime
// beside it, and the stand-in companion with its own runtime.
class Arm64CompanionApp {
public:
    explicit Arm64CompanionApp(Arch arch)
        : app_(arch),
          arm64Runtime_(outside(app_, "arm64-runtime")),
          companionRuntime_(outside(app_, "companion-runtime")) {
        copyStandinRuntime(Arch::arm64, arm64Runtime_);
        copyStandinRuntime(arch, companionRuntime_);
        fs::copy_file(launcherExe(arch), companionPath());
        app_.writeFile("companion.ini", "[Java Runtime Environment]\r\nMain Class=com.example.App\r\nJRE Path=" +
                                            windowsPath(companionRuntime_) +
                                            "\r\n\r\n[Class Path]\r\nClass Path=app.jar\r\n");
        writeStandinConfig(companionRuntime_, "MainExitCode=42\r\n");
    }

    const AppFolder& folder() const { return app_; }
    fs::path companionPath() const { return app_.path() / "companion.exe"; }
    const fs::path& arm64Runtime() const { return arm64Runtime_; }
    const fs::path& companionRuntime() const { return companionRuntime_; }
    std::string companionLines(const fs::path& companion) const {
        return "[Application]\r\nPair Product ARM64=" + windowsPath(companion) + "\r\nPair Return Code=yes\r\n";
    }

private:
    AppFolder app_;
    fs::path arm64Runtime_;
    fs::path companionRuntime_;
};

void expectCompanionRan(const Arm64CompanionApp& app, const LaunchResult& result) {
    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 42u) << result;
    const ProbeEvent* child = startedChild(result);
    ASSERT_NE(child, nullptr) << result;
    StandinRecord companion(app.companionRuntime());
    EXPECT_EQ(companion.mainCalls(), std::vector<std::vector<std::string>>{kArguments}) << companion.text();
    EXPECT_FALSE(StandinRecord(app.arm64Runtime()).exists()) << "the launcher loaded the ARM64 runtime itself";
}

class Arm64Companion : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
};

TEST_P(Arm64Companion, OnlyAnArm64RuntimeOfJrePathStartsIt) {
    Arm64CompanionApp app(arch());
    writeApplication(app.folder(), "any",
                     "JRE Path=" + windowsPath(app.arm64Runtime()) + "\r\n" + app.companionLines(app.companionPath()));
    fs::path traceFile = outside(app.folder(), "trace.txt");

    LaunchResult result = runLauncher(app.folder(), kArguments, {}, traced(traceFile));

    expectCompanionRan(app, result);
    std::string trace = fileText(traceFile);
    std::string home = windowsPath(app.arm64Runtime()) + "\\";
    for (const std::string& line :
         {"candidate JRE Path home " + home + " version unknown: passed over, ARM64 machine type",
          std::string("no runtime for this build: an ARM64 one for Pair Product ARM64"),
          "candidate JRE Path home " + home + " version unknown: usable",
          "companion " + windowsPath(app.companionPath()) + " started"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

TEST_P(Arm64Companion, IsNotStartedWhenARuntimeOfTheBuildFits) {
    Arm64CompanionApp app(arch());
    copyStandinRuntime(arch(), app.folder().path() / "jre");
    writeApplication(app.folder(), "any",
                     "JRE Path=" + windowsPath(app.arm64Runtime()) + "\r\n" + app.companionLines(app.companionPath()));

    LaunchResult result = runLauncher(app.folder(), kArguments);

    expectRanFrom(result, app.folder().path() / "jre");
    EXPECT_EQ(startedChild(result), nullptr) << result;
    EXPECT_FALSE(StandinRecord(app.companionRuntime()).exists());
}

// Registered in the 64-bit view, where Windows on ARM keeps x64 and ARM64
// runtimes alike: the other view of the x86 launcher, the x64 one's own.
TEST_P(Arm64Companion, ARegisteredArm64RuntimeStartsIt) {
    Arm64CompanionApp app(arch());
    std::string version = versionFor("71311.0.", arch());
    RegisteredRuntime key(RegistryBits::b64, "SOFTWARE\\JavaSoft\\JRE\\", version, windowsPath(app.arm64Runtime()));
    ASSERT_EQ(key.error(), "");
    writeApplication(app.folder(), version, app.companionLines(app.companionPath()));

    expectCompanionRan(app, runLauncher(app.folder(), kArguments));
}

TEST_P(Arm64Companion, ThatCannotStartIsReported) {
    Arm64CompanionApp app(arch());
    writeApplication(app.folder(), "any",
                     "JRE Path=" + windowsPath(app.arm64Runtime()) + "\r\n" +
                         app.companionLines(app.folder().path() / "missing.exe"));

    LaunchResult result = runLauncher(app.folder(), kArguments, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(), kCompanionNotStarted) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    EXPECT_FALSE(StandinRecord(app.arm64Runtime()).exists());
}

INSTANTIATE_TEST_SUITE_P(BothArchs, Arm64Companion, testing::Values(Arch::x86, Arch::x64), archCaseName);

class Arm64Launcher : public testing::TestWithParam<Arch> {};

TEST_P(Arm64Launcher, PassesOverAnX64RuntimeOfJrePathForItsOwnFolder) {
    AppFolder app(GetParam());
    fs::path x64 = outside(app, "x64-runtime");
    copyStandinRuntime(Arch::x64, x64);
    copyStandinRuntime(Arch::arm64, app.path() / "jre");
    writeApplication(app, "any", "JRE Path=" + windowsPath(x64));
    fs::path traceFile = outside(app, "trace.txt");

    expectRanFrom(runLauncher(app, kArguments, {}, traced(traceFile)), app.path() / "jre");

    EXPECT_FALSE(StandinRecord(x64).exists());
    std::string trace = fileText(traceFile);
    for (const std::string& line :
         {"launcher " + windowsPath(app.exePath()) + " build arm64 ",
          "candidate JRE Path home " + windowsPath(x64) + "\\ version unknown: passed over, x64 machine type",
          std::string("machine arm64")})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

// One version under two keys of the 64-bit view: the x64 runtime is passed
// over, the ARM64 one runs; the x86 runtime of the 32-bit view is no
// candidate without a "Pair Product".
TEST_P(Arm64Launcher, TakesTheArm64OneOfRuntimesOfAllThreeMachines) {
    AppFolder app(GetParam());
    std::string version = "71312.0.3";
    fs::path x86 = outside(app, "x86-runtime"), x64 = outside(app, "x64-runtime"), arm64 = outside(app, "arm64-runtime");
    copyStandinRuntime(Arch::x86, x86);
    copyStandinRuntime(Arch::x64, x64);
    copyStandinRuntime(Arch::arm64, arm64);
    RegisteredRuntime x64Key(Arch::arm64, RegistryBits::b64, "SOFTWARE\\JavaSoft\\JRE\\", version, windowsPath(x64));
    RegisteredRuntime arm64Key(Arch::arm64, RegistryBits::b64,
                               "SOFTWARE\\JavaSoft\\JDK\\", version, windowsPath(arm64));
    RegisteredRuntime x86Key(Arch::arm64, RegistryBits::b32, "SOFTWARE\\JavaSoft\\JDK\\", version, windowsPath(x86));
    ASSERT_EQ(x64Key.error() + arm64Key.error() + x86Key.error(), "");
    writeApplication(app, version, "");
    fs::path traceFile = outside(app, "trace.txt");

    expectRanFrom(runLauncher(app, kArguments, {}, traced(traceFile)), arm64);

    EXPECT_FALSE(StandinRecord(x64).exists());
    EXPECT_FALSE(StandinRecord(x86).exists());
    std::string trace = fileText(traceFile);
    size_t at = trace.find("JavaSoft\\JRE\\" + version);
    ASSERT_NE(at, std::string::npos) << trace;
    EXPECT_NE(trace.substr(at, trace.find('\n', at) - at).find("x64 machine type"), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(Arm64, Arm64Launcher, testing::Values(Arch::arm64), archCaseName);

}  // namespace
}  // namespace e2e
