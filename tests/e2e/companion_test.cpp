// A runtime of the other bitness, which this launcher cannot load: with a
// "Pair Product" the launcher starts that companion launcher with its own
// command line and, with "Pair Return Code", ends with the companion's exit
// code. The companion here is the real launcher of the other build, with a
// settings file of its own; the stand-in runtime's record shows what it ran.
#include <gtest/gtest.h>

#include <fstream>

#include "launcher_run.h"
#include "standin_runtime.h"

namespace e2e {
namespace {

const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
const char kJavaSoftJre[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment\\";
const char kCompanionNotStarted[] =
    "Windows Fehler: konnte das Partnerprogramm nicht starten (Fehlernummer = 2).\n";
const std::vector<std::string> kArguments = {"-nosplash", "zwei Worte", "drei"};

Arch otherArch(Arch arch) { return arch == Arch::x86 ? Arch::x64 : Arch::x86; }

// The application folder: launcher.exe of the scenario's arch, the other
// build's launcher beside it as the companion, and a runtime of the other
// bitness outside the folder.
class CompanionApp {
public:
    explicit CompanionApp(Arch arch)
        : app_(arch), companionName_(arch == Arch::x86 ? "launcher64.exe" : "launcher32.exe"),
          runtime_(app_.path().parent_path() / "Java Other Bits") {
        copyStandinRuntime(otherArch(arch), runtime_);
        fs::copy_file(launcherExe(otherArch(arch)), companionPath());
        app_.writeFile("app.jar", "");  // class path entries must exist
    }

    const AppFolder& folder() const { return app_; }
    fs::path companionPath() const { return app_.path() / companionName_; }
    const fs::path& runtime() const { return runtime_; }
    StandinRecord record() const { return StandinRecord(runtime_); }

    // The launcher's settings; the companion's name its own settings file.
    void writeSettings(const std::string& runtimeLines, const std::string& applicationLines) const {
        app_.writeSettings(settingsText(runtimeLines, applicationLines));
    }
    void writeCompanionSettings(const std::string& runtimeLines) const {
        fs::path file = companionPath().replace_extension(".ini");
        std::ofstream(file, std::ios::binary) << settingsText(runtimeLines, "");
    }
    std::string jrePathLine() const { return "JRE Path=" + windowsPath(runtime_) + "\r\n"; }

private:
    static std::string settingsText(const std::string& runtimeLines, const std::string& applicationLines) {
        return "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + runtimeLines +
               "\r\n[Application]\r\n" + applicationLines + "\r\n[Class Path]\r\nClass Path=app.jar\r\n";
    }
    AppFolder app_;
    std::string companionName_;
    fs::path runtime_;
};

// The position of the first event of the kind for the pid (or the image), or -1.
int eventIndex(const std::vector<ProbeEvent>& events, const std::string& kind, std::uint32_t pid) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].event == kind && events[i].pid == pid) return static_cast<int>(i);
    return -1;
}

// The one process the launcher started, as the probe saw it.
const ProbeEvent* companionStart(const std::vector<ProbeEvent>& events, std::uint32_t launcher) {
    const ProbeEvent* found = nullptr;
    for (const ProbeEvent& event : events) {
        if (event.event != "child" || event.parent != launcher) continue;
        if (found != nullptr) return nullptr;
        found = &event;
    }
    return found;
}

// The companion ran the runtime once, in its own process, with main getting
// exactly the launcher's arguments.
void expectCompanionRanMain(const CompanionApp& app, const LaunchResult& result) {
    StandinRecord record = app.record();
    ASSERT_TRUE(record.exists()) << "the companion never loaded the runtime\n" << result;
    EXPECT_EQ(record.loadedVmLibraries(),
              std::vector<std::string>{windowsPath(app.runtime()) + "\\bin\\client\\jvm.dll"})
        << record.text();
    EXPECT_EQ(record.mainCalls(), std::vector<std::vector<std::string>>{kArguments}) << record.text();
}

struct ExitCodeCase {
    const char* name;
    const char* mainExitCode;  // what main passes to System.exit
    std::uint32_t expected;    // the process exit code, unsigned
};

const ExitCodeCase kExitCodes[] = {{"Small", "42", 42u}, {"FullWidth", "-2", 4294967294u}};

class CompanionExitCode : public testing::TestWithParam<std::tuple<Arch, ExitCodeCase>> {};

TEST_P(CompanionExitCode, IsPassedOnWithPairReturnCode) {
    const ExitCodeCase& exitCode = std::get<1>(GetParam());
    CompanionApp app(std::get<0>(GetParam()));
    app.writeSettings(app.jrePathLine(), "Pair Product=" + windowsPath(app.companionPath()) +
                                             "\r\nPair Return Code=yes\r\n");
    app.writeCompanionSettings(app.jrePathLine());
    writeStandinConfig(app.runtime(), std::string("MainExitCode=") + exitCode.mainExitCode + "\r\n");

    LaunchResult result = runLauncher(app.folder(), kArguments);

    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, exitCode.expected) << result;
    expectCompanionRanMain(app, result);
    std::vector<ProbeEvent> events = processEvents(result);
    const ProbeEvent* companion = companionStart(events, result.pid);
    ASSERT_NE(companion, nullptr) << result;
    int companionExit = eventIndex(events, "exit", companion->pid);
    ASSERT_GE(companionExit, 0) << result;
    EXPECT_EQ(events[companionExit].code, exitCode.expected) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, CompanionExitCode,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kExitCodes)),
                         [](const testing::TestParamInfo<CompanionExitCode::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

class Companion : public testing::TestWithParam<Arch> {};

// Without "Pair Return Code" the launcher ends with 0 as soon as the
// companion runs, and the companion goes on alone.
TEST_P(Companion, WithoutPairReturnCodeTheLauncherEndsAtOnce) {
    CompanionApp app(GetParam());
    app.writeSettings(app.jrePathLine(), "Pair Product=" + windowsPath(app.companionPath()) + "\r\n");
    app.writeCompanionSettings(app.jrePathLine());
    writeStandinConfig(app.runtime(), "MainRunMillis=3000\r\nMainExitCode=42\r\n");

    LaunchResult result = runLauncher(app.folder(), kArguments);

    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    expectCompanionRanMain(app, result);
    std::vector<ProbeEvent> events = processEvents(result);
    const ProbeEvent* companion = companionStart(events, result.pid);
    ASSERT_NE(companion, nullptr) << result;
    int companionExit = eventIndex(events, "exit", companion->pid);
    ASSERT_GE(companionExit, 0) << result;
    EXPECT_EQ(events[companionExit].code, 42u) << result;
    int launcherExit = eventIndex(events, "exit", result.pid);
    ASSERT_GE(launcherExit, 0) << result;
    // main runs 3 s in the companion; the launcher has long ended by then.
    EXPECT_LT(events[launcherExit].at + 1500, events[companionExit].at)
        << "the launcher waited for the companion\n" << result;
}

// A runtime registered only in the other bitness's registry view is run by
// the companion, which finds it in its own view.
TEST_P(Companion, RuntimeOfTheOtherRegistryView) {
    CompanionApp app(GetParam());
    std::string version = GetParam() == Arch::x86 ? "70002.1" : "70002.2";
    RegisteredRuntime registered(otherRegistryView(GetParam()), kJavaSoftJre, version, windowsPath(app.runtime()));
    ASSERT_EQ(registered.error(), "");
    std::string bounds = "Minimum Version=" + version + "\r\nMaximum Version=" + version + "\r\n";
    app.writeSettings(bounds, "Pair Product=" + windowsPath(app.companionPath()) + "\r\nPair Return Code=Yes\r\n");
    app.writeCompanionSettings(bounds);
    writeStandinConfig(app.runtime(), "MainExitCode=7\r\n");

    LaunchResult result = runLauncher(app.folder(), kArguments);

    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 7u) << result;
    expectCompanionRanMain(app, result);
    EXPECT_NE(companionStart(processEvents(result), result.pid), nullptr) << result;
}

// A companion that cannot be started is an error the user is told about,
// not a success.
TEST_P(Companion, ThatCannotStartIsReported) {
    CompanionApp app(GetParam());
    app.writeSettings(app.jrePathLine(), "Pair Product=" + windowsPath(app.folder().path() / "missing.exe") +
                                             "\r\nPair Return Code=Yes\r\n");

    LaunchResult result = runLauncher(app.folder(), kArguments, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    const Window& box = result.windows[0];
    EXPECT_EQ(box.messageText(), kCompanionNotStarted) << result;
    EXPECT_TRUE(box.showsIcon()) << result;
    EXPECT_EQ(box.answerError, "") << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    EXPECT_TRUE(result.otherExits.empty()) << result;
    EXPECT_FALSE(app.record().exists()) << app.record().text();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, Companion, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

// A runtime of the other bitness beside the launcher, in its own folder or in
// its "jre\": a runtime shipped with the launcher is taken as its own and
// never machine-checked, so even with a "Pair Product" the launcher loads it
// itself (which fails: message 222 with error 193) and starts no companion.
struct OwnRuntimeCase {
    const char* name;
    const char* folder;  // relative to the application's folder
};

const OwnRuntimeCase kOwnRuntimes[] = {{"OwnFolder", ""}, {"JreSubfolder", "jre"}};

class CompanionOwnRuntime : public testing::TestWithParam<std::tuple<Arch, OwnRuntimeCase>> {};

TEST_P(CompanionOwnRuntime, IsNeverHandedToTheCompanion) {
    Arch arch = std::get<0>(GetParam());
    const OwnRuntimeCase& own = std::get<1>(GetParam());
    CompanionApp app(arch);
    fs::path home = own.folder[0] != '\0' ? app.folder().path() / own.folder : app.folder().path();
    copyStandinRuntime(otherArch(arch), home);
    app.writeSettings("", "Pair Product=" + windowsPath(app.companionPath()) + "\r\nPair Return Code=yes\r\n");
    app.writeCompanionSettings(app.jrePathLine());

    LaunchResult result = runLauncher(app.folder(), kArguments, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(), "Konnte Java VM Bibliothek: " + windowsPath(home) +
                                                   "\\bin\\client\\jvm.dll (Fehlernummer= 193) nicht laden.\n")
        << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    EXPECT_TRUE(result.otherExits.empty()) << "the companion was started\n" << result;
    EXPECT_EQ(companionStart(processEvents(result), result.pid), nullptr) << result;
    EXPECT_FALSE(app.record().exists()) << app.record().text();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, CompanionOwnRuntime,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kOwnRuntimes)),
                         [](const testing::TestParamInfo<CompanionOwnRuntime::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// No runtime anywhere; the user picks one of the other bitness in dialog
// 201. A runtime picked there is machine-checked: the companion runs it with
// the launcher's command line, and the launcher never loads it itself.
class CompanionPickedRuntime : public testing::TestWithParam<Arch> {};

TEST_P(CompanionPickedRuntime, StartsTheCompanion) {
    Arch arch = GetParam();
    CompanionApp app(arch);
    PrefixFolder picked("Picked Other Bits " + app.folder().path().parent_path().filename().string());
    copyStandinRuntime(otherArch(arch), picked.path());
    writeStandinConfig(picked.path(), "MainExitCode=7\r\n");
    // Bounds that no registered runtime meets, so the dialog comes up.
    std::string version = arch == Arch::x86 ? "70003.1" : "70003.2";
    std::string bounds = "Minimum Version=" + version + "\r\nMaximum Version=" + version + "\r\n";
    app.writeSettings(bounds, "Pair Product=" + windowsPath(app.companionPath()) + "\r\nPair Return Code=yes\r\n");
    app.writeCompanionSettings("JRE Path=" + picked.windowsPath() + "\r\n");

    LaunchResult result =
        runLauncher(app.folder(), kArguments, {"click:202>click:1", "select:" + picked.windowsPath()});

    ASSERT_EQ(result.windows.size(), 2u) << result;
    EXPECT_EQ(result.windows[0].caption, "JRE nicht gefunden") << result;
    EXPECT_EQ(result.windows[1].answerError, "") << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 7u) << result;
    const ProbeEvent* companion = companionStart(processEvents(result), result.pid);
    ASSERT_NE(companion, nullptr) << "no companion was started\n" << result;
    StandinRecord record(picked.path());
    EXPECT_EQ(record.loadedVmLibraries(), std::vector<std::string>{picked.windowsPath() + "\\bin\\client\\jvm.dll"})
        << "loaded once, by the companion\n" << record.text();
    EXPECT_EQ(record.mainCalls(), std::vector<std::vector<std::string>>{kArguments}) << record.text();
}

// The probe cannot drive the 32-bit build's folder browser under qemu-user
// (see runtime_write_back_test.cpp); the machine check of a picked runtime
// is the same code in both builds, and the Windows tests check it on x86
// and x64 images.
INSTANTIATE_TEST_SUITE_P(x64Only, CompanionPickedRuntime, testing::Values(Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
