// Where the launcher finds its Java runtime: "JRE Path" first, then its own
// folder or that folder's "jre\", then the runtimes registered in the
// registry. Each case proves the place by the stand-in runtime's record:
// the VM library that was loaded and the main call it served.
#include <gtest/gtest.h>

#include <fstream>

#include "arch_cases.h"
#include "launcher_run.h"
#include "standin_runtime.h"

namespace e2e {
namespace {

const char kDialogCaption[] = "JRE nicht gefunden";
const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
const char kJavaSoftJre[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment\\";
const char kJavaSoftJdk[] = "SOFTWARE\\JavaSoft\\Java Development Kit\\";

// Arguments that must reach main unchanged, whichever runtime runs it.
const std::vector<std::string> kArguments = {"erstens", "zwei Worte"};

// The settings and the application's jar (class path entries must exist).
void writeApplication(const AppFolder& app, const std::string& runtimeLines) {
    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + runtimeLines +
                      "\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    app.writeFile("app.jar", "");
}

// The scenario ran the stand-in of `home` with the VM library at `library`
// (relative to the home, Windows form) and called main with kArguments.
void expectRanFrom(const LaunchResult& result, const fs::path& home, const std::string& library) {
    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    StandinRecord record(home);
    ASSERT_TRUE(record.exists()) << "the runtime at " << home << " was never loaded\n" << result;
    EXPECT_EQ(record.loadedVmLibraries(), std::vector<std::string>{windowsPath(home) + "\\" + library})
        << record.text();
    EXPECT_EQ(record.mainCalls(), std::vector<std::vector<std::string>>{kArguments}) << record.text();
}

class RuntimeDiscovery : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
    // A folder next to the application's, as an installed runtime would be.
    fs::path outside(const AppFolder& app, const std::string& name) const { return app.path().parent_path() / name; }
};

std::string archCaseName(const testing::TestParamInfo<Arch>& info) { return archName(info.param); }

// "JRE Path" with and without its final backslash finds the same runtime,
// and wins over a runtime in the launcher's own "jre\".
struct JrePathCase {
    const char* name;
    const char* ending;
};

class JrePathDiscovery : public testing::TestWithParam<std::tuple<Arch, JrePathCase>> {};

TEST_P(JrePathDiscovery, RunsTheNamedRuntime) {
    Arch arch = std::get<0>(GetParam());
    AppFolder app(arch);
    fs::path home = app.path().parent_path() / "Java Runtime";
    copyStandinRuntime(arch, home);
    copyStandinRuntime(arch, app.path() / "jre");
    writeApplication(app, "JRE Path=" + windowsPath(home) + std::get<1>(GetParam()).ending + "\r\n");

    LaunchResult result = runLauncher(app, kArguments);

    expectRanFrom(result, home, "bin\\client\\jvm.dll");
    EXPECT_FALSE(StandinRecord(app.path() / "jre").exists()) << "the own jre\\ was used as well";
}

const JrePathCase kJrePathCases[] = {{"TrailingBackslash", "\\"}, {"NoTrailingBackslash", ""}};

INSTANTIATE_TEST_SUITE_P(BothArchs, JrePathDiscovery,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kJrePathCases)),
                         archAndCaseName<JrePathDiscovery::ParamType>);
INSTANTIATE_TEST_SUITE_P(Arm64, JrePathDiscovery,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kJrePathCases)),
                         archAndCaseName<JrePathDiscovery::ParamType>);

// Once the per-user settings file exists (a runtime was picked before),
// its "JRE Path" is the one that counts, not that of the settings file.
TEST_P(RuntimeDiscovery, PerUserJrePathHidesTheSettingsFile) {
    AppFolder app(arch());
    fs::path picked = outside(app, "picked"), configured = outside(app, "configured");
    copyStandinRuntime(arch(), picked);
    copyStandinRuntime(arch(), configured);
    app.writeSettings("[Product Information]\r\nProduct Name=Demo\r\nProduct Code=7\r\n\r\n"
                      "[Java Runtime Environment]\r\nMain Class=com.example.App\r\nJRE Path=" +
                      windowsPath(configured) + "\r\n\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    app.writeFile("app.jar", "");
    fs::create_directories(app.appData() / "Demo" / "7");
    std::ofstream(app.appData() / "Demo" / "7" / "launcher.ini", std::ios::binary)
        << "[Java Runtime Environment]\r\nJRE Path=" << windowsPath(picked) << "\\\r\n";

    LaunchResult result = runLauncher(app, kArguments);

    expectRanFrom(result, picked, "bin\\client\\jvm.dll");
    EXPECT_FALSE(StandinRecord(configured).exists());
}

// A runtime directly in the launcher's folder wins over one in its "jre\".
TEST_P(RuntimeDiscovery, OwnFolderBeforeItsJreSubfolder) {
    AppFolder app(arch());
    copyStandinRuntime(arch(), app.path());
    copyStandinRuntime(arch(), app.path() / "jre");
    writeApplication(app, "");

    LaunchResult result = runLauncher(app, kArguments);

    // Both homes keep their record beside the exe; the loaded library tells them apart.
    expectRanFrom(result, app.path(), "bin\\client\\jvm.dll");
}

// "JRE Path" naming a folder without a VM library of the wanted type (here:
// only a client VM where "JVM Type" asks for a server) falls through to the
// own "jre\" subfolder, without a message.
TEST_P(RuntimeDiscovery, UnusableJrePathFallsThroughToTheJreSubfolder) {
    AppFolder app(arch());
    fs::path clientOnly = outside(app, "client-only");
    copyStandinRuntime(arch(), clientOnly);
    fs::remove_all(clientOnly / "bin" / "server");
    copyStandinRuntime(arch(), app.path() / "jre");
    writeApplication(app, "JRE Path=" + windowsPath(clientOnly) + "\r\nJVM Type=server\r\n");

    LaunchResult result = runLauncher(app, kArguments);

    expectRanFrom(result, app.path() / "jre", "bin\\server\\jvm.dll");
    EXPECT_FALSE(StandinRecord(clientOnly).exists());
}

// Registered runtimes, in the registry view of the launcher's own bitness.
// The versions are above any real one, so that scenarios running at the
// same time without bounds of their own never find them.
struct RegistryCase {
    const char* name;
    const char* root;
    const char* version;  // the x86 build adds 1 to its last part, see below
    const char* javaHome;  // relative to the scenario's folder
    const char* runtimeAt;  // where the runtime really is, relative too
    const char* jvmType;    // "JVM Type", empty for none
    const char* library;    // the VM library loaded, relative to the runtime
};

const RegistryCase kRegistryCases[] = {
    {"Jre", kJavaSoftJre, "70001.10", "installed\\jre8", "installed/jre8", "", "bin\\client\\jvm.dll"},
    // A JDK's runtime is its "jre\" subfolder.
    {"Jdk", kJavaSoftJdk, "70001.20", "installed\\jdk8", "installed/jdk8/jre", "", "bin\\client\\jvm.dll"},
    // The runtime holds both VMs. Under the "Java Runtime Environment" key the
    // search itself looks with the default order, but the VM library of the
    // chosen runtime is taken with "JVM Type" as set: the server VM.
    {"JreFavorServer", kJavaSoftJre, "70001.40", "installed\\jre8", "installed/jre8", "favor_server",
     "bin\\server\\jvm.dll"},
    {"JdkFavorServer", kJavaSoftJdk, "70001.50", "installed\\jdk8", "installed/jdk8/jre", "favor_server",
     "bin\\server\\jvm.dll"},
    {"JreServer", kJavaSoftJre, "70001.60", "installed\\jre8", "installed/jre8", "server",
     "bin\\server\\jvm.dll"},
};

class RegistryDiscovery : public testing::TestWithParam<std::tuple<Arch, RegistryCase>> {};

TEST_P(RegistryDiscovery, RunsTheRegisteredRuntime) {
    Arch arch = std::get<0>(GetParam());
    const RegistryCase& entry = std::get<1>(GetParam());
    AppFolder app(arch);
    fs::path home = app.path().parent_path() / entry.runtimeAt;
    copyStandinRuntime(arch, home);
    std::string version = std::string(entry.version) + (arch == Arch::x86 ? "1" : "2");
    RegisteredRuntime registered(registryPrefixOf(arch), ownRegistryView(arch), entry.root, version,
                                 windowsPath(app.path().parent_path()) + "\\" + entry.javaHome);
    ASSERT_EQ(registered.error(), "");
    std::string jvmType = *entry.jvmType ? std::string("JVM Type=") + entry.jvmType + "\r\n" : std::string();
    writeApplication(app, "Minimum Version=" + version + "\r\nMaximum Version=" + version + "\r\n" + jvmType);

    LaunchResult result = runLauncher(app, kArguments);

    expectRanFrom(result, home, entry.library);
}

INSTANTIATE_TEST_SUITE_P(BothArchs, RegistryDiscovery,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kRegistryCases)),
                         archAndCaseName<RegistryDiscovery::ParamType>);
INSTANTIATE_TEST_SUITE_P(Arm64, RegistryDiscovery,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kRegistryCases)),
                         archAndCaseName<RegistryDiscovery::ParamType>);

// A runtime registered only in the other bitness's view is not looked for
// without a "Pair Product" to run it: the user is asked for a runtime.
TEST_P(RuntimeDiscovery, OtherRegistryViewNeedsAPairProduct) {
    AppFolder app(arch());
    fs::path home = outside(app, "other-bits");
    copyStandinRuntime(arch(), home);
    std::string version = arch() == Arch::x86 ? "70001.31" : "70001.32";
    RegisteredRuntime registered(registryPrefixOf(arch()), otherRegistryView(arch()),
                                 kJavaSoftJre, version, windowsPath(home));
    ASSERT_EQ(registered.error(), "");
    writeApplication(app, "Minimum Version=" + version + "\r\nMaximum Version=" + version + "\r\n");

    LaunchResult result = runLauncher(app, kArguments, {"click:2"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].caption, kDialogCaption) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    EXPECT_FALSE(StandinRecord(home).exists()) << StandinRecord(home).text();
}

// Named modules need Java 9: a registered 1.8 runtime is passed over for an
// 11 one, as if "Minimum Version" said 9, and the trace says why.
TEST_P(RuntimeDiscovery, ModulesPassOverAJava8RuntimeForAnElevenOne) {
    AppFolder app(arch());
    fs::path eight = outside(app, "jre8"), eleven = outside(app, "jre11");
    copyStandinRuntime(arch(), eight);
    copyStandinRuntime(arch(), eleven);
    std::string bits = arch() == Arch::x86 ? "1" : "2";
    RegisteredRuntime old(registryPrefixOf(arch()), ownRegistryView(arch()),
                          kJavaSoftJre, "1.8.77001." + bits, windowsPath(eight));
    RegisteredRuntime current(registryPrefixOf(arch()), ownRegistryView(arch()),
                              kJavaSoftJre, "11.77001." + bits, windowsPath(eleven));
    ASSERT_EQ(old.error(), "");
    ASSERT_EQ(current.error(), "");
    // The highest version below the limit, whichever tests run beside this one.
    writeApplication(app, "Maximum Version=11.77001." + bits + "\r\nVirtual Machine Parameters=--add-opens x=y\r\n");
    fs::path traceFile = outside(app, "trace.txt");
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};

    LaunchResult result = runLauncher(app, kArguments, {}, options);

    expectRanFrom(result, eleven, "bin\\client\\jvm.dll");
    EXPECT_FALSE(StandinRecord(eight).exists());
    std::ifstream in(traceFile, std::ios::binary);
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : {std::string("named modules or module options need Java 9 or later: minimum version 9"),
                                    "version 1.8.77001." + bits + ": passed over, version outside the limits"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

// A runtime that the search does not judge ("JRE Path") and that turns out
// to be older than 9: the user is told so, not left with a VM error.
TEST_P(RuntimeDiscovery, ModulesOnAJava8RuntimeOfJrePathSayWhatIsNeeded) {
    AppFolder app(arch());
    fs::path eight = outside(app, "jre8");
    copyStandinRuntime(arch(), eight);
    std::ofstream(eight / "release", std::ios::binary) << "JAVA_VERSION=\"1.8.0_392\"\n";
    writeApplication(app, "JRE Path=" + windowsPath(eight) + "\r\nMain Module=app/app.Main\r\n");

    LaunchResult result = runLauncher(app, kArguments, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(),
              "Diese Anwendung braucht Java 9 oder neuer, die gew\u00e4hlte Java-Laufzeitumgebung ist Version 1.8.0.392.")
        << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    EXPECT_TRUE(StandinRecord(eight).mainCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(BothArchs, RuntimeDiscovery, testing::Values(Arch::x86, Arch::x64), archCaseName);
INSTANTIATE_TEST_SUITE_P(Arm64, RuntimeDiscovery, testing::Values(Arch::arm64), archCaseName);

}  // namespace
}  // namespace e2e
