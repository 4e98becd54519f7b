// VM options that the user and the runtime decide: the per-user file's
// "Virtual Machine Parameters" with "Per-User Parameters=yes", after the
// application's own options and without what the launcher must set itself;
// and "Virtual Machine Parameters N+" for runtimes of major version N on,
// the version read from the runtime's "release" file.
#include <gtest/gtest.h>

#include <fstream>

#include "standin_app.h"
#include "standin_expectations.h"
#include "vendor_keys.h"

namespace e2e {
namespace {

const std::string kProduct = "[Product Information]\r\nProduct Name=Demo\r\nProduct Code=7\r\n";
const std::string kClassPath = "[Class Path]\r\nClass Path=C:\\app.jar\r\n";
const char kAddOpens[] = "--add-opens=java.base/java.lang=ALL-UNNAMED";

void writeUserFile(const StandinApp& app, const std::string& text) {
    fs::path folder = app.folder().appData() / "Demo" / "7";
    fs::create_directories(folder);
    std::ofstream(folder / "launcher.ini", std::ios::binary) << text;
}

class UserAndVersionOptions : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
};

// The user's -Xmx comes last, so it wins; without the key, or for a
// service, the per-user file gives no option.
TEST_P(UserAndVersionOptions, PerUserParametersComeAfterTheApplicationsOwn) {
    struct Case {
        const char* name;
        const char* lines;
        std::vector<std::string> expected;
    } cases[] = {
        {"with the key", "Per-User Parameters=yes\r\n", {"-Djava.class.path=C:\\app.jar;", "-Xmx512m", "-Xmx2g"}},
        {"any case", "Per-User Parameters=YES\r\n", {"-Djava.class.path=C:\\app.jar;", "-Xmx512m", "-Xmx2g"}},
        {"without it", "", {"-Djava.class.path=C:\\app.jar;", "-Xmx512m"}},
        {"for a service", "Per-User Parameters=yes\r\n[Application]\r\nApplication Type=service\r\n",
         {"-Djava.class.path=C:\\app.jar;", "-Xmx512m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinApp app(arch(), kProduct + "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
                                          "Virtual Machine Parameters=-Xmx512m\r\n" + c.lines + kClassPath);
        writeUserFile(app, "[Java Runtime Environment]\r\nVirtual Machine Parameters=-Xmx2g\r\n");

        LaunchResult result = app.run();

        expectRanOnce(app, result);
        EXPECT_EQ(app.optionsBeforeHooks(), c.expected) << app.record();
    }
}

// The class path, the native library path and the hooks are the
// launcher's: the per-user file cannot set them, not even through a variable.
TEST_P(UserAndVersionOptions, PerUserFileCannotInjectWhatTheLauncherSets) {
    StandinApp app(arch(), kProduct + "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
                                      "Per-User Parameters=yes\r\n" + kClassPath);
    writeUserFile(app, "[Java Runtime Environment]\r\nVirtual Machine Parameters=-Djava.class.path=C:\\evil.jar "
                       "-Djava.library.path=C:\\evil exit abort vfprintf %EVIL_OPTION% -Dkept=1 "
                       "-XX:VMOptionsFile=C:\\more.txt -XX:Flags=C:\\flags.txt --add-modules java.sql\r\n");
    fs::path traceFile = app.folder().path().parent_path() / "trace.txt";
    LaunchOptions options;
    options.environment = {"EVIL_OPTION=-Djava.class.path=C:\\other.jar", "LX_TRACE=" + windowsPath(traceFile)};

    LaunchResult result = runLauncher(app.folder(), {}, {}, options);

    expectRanOnce(app, result);
    // java.exe's form of a module option is joined here too.
    EXPECT_EQ(app.optionsBeforeHooks(),
              (std::vector<std::string>{"-Djava.class.path=C:\\app.jar;", "-Dkept=1", "--add-modules=java.sql"}))
        << app.record();
    EXPECT_EQ(app.options().size(), 5u) << "exactly one of each hook\n" << app.record();
    // The trace names the file, what it gave and what was not taken.
    std::string trace = vendor_keys::fileText(traceFile);
    for (const std::string& line :
         {"per-user VM parameters from " + windowsPath(app.folder().appData() / "Demo" / "7" / "launcher.ini"),
          std::string("per-user VM option not taken, the launcher sets it: -Djava.class.path=C:\\evil.jar"),
          std::string("per-user VM option not taken, the launcher sets it: -Djava.library.path=C:\\evil"),
          std::string("per-user VM option not taken, the launcher sets it: exit"),
          std::string("per-user VM option not taken, the launcher sets it: -Djava.class.path=C:\\other.jar"),
          std::string("per-user VM option not taken, it names an options file: -XX:VMOptionsFile=C:\\more.txt"),
          std::string("per-user VM option not taken, it names an options file: -XX:Flags=C:\\flags.txt"),
          std::string("VM option (per-user) -Dkept=1")})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

// An APPDATA that is empty or names no folder from the root would put the
// per-user file by the current drive or folder, where anyone may plant one:
// then there is no per-user file at all.
TEST_P(UserAndVersionOptions, WithoutAFullAppDataNoPerUserFileIsRead) {
    for (const char* appData : {"", "roaming", "\\roaming"}) {
        SCOPED_TRACE(std::string("APPDATA=") + appData);
        StandinApp app(arch(), kProduct + "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
                                          "Per-User Parameters=yes\r\n" + kClassPath);
        // Where the relative value leads: the working folder is the application's.
        fs::path planted = app.folder().path() / "roaming" / "Demo" / "7";
        fs::create_directories(planted);
        std::ofstream(planted / "launcher.ini", std::ios::binary)
            << "[Java Runtime Environment]\r\nVirtual Machine Parameters=-XX:OnError=calc.exe -Dplanted=1\r\n";
        fs::path traceFile = app.folder().path().parent_path() / "trace.txt";
        fs::remove(traceFile);
        LaunchOptions options;
        options.environment = {std::string("APPDATA=") + appData, "LX_TRACE=" + windowsPath(traceFile)};

        LaunchResult result = runLauncher(app.folder(), {}, {}, options);

        expectRanOnce(app, result);
        EXPECT_EQ(app.optionsBeforeHooks(), (std::vector<std::string>{"-Djava.class.path=C:\\app.jar;"}))
            << app.record();
        std::string trace = vendor_keys::fileText(traceFile);
        EXPECT_NE(trace.find("per-user VM parameters from (none, APPDATA names no full folder)"), std::string::npos)
            << trace;
    }
}

// "Virtual Machine Parameters N+" apply from major version N on (1.8 is
// 8), in ascending N whatever their order in the file; a runtime of
// unknown version takes none. The key may come from the "+" section too.
TEST_P(UserAndVersionOptions, VersionKeysApplyFromTheirVersionOn) {
    const std::string keys = "Virtual Machine Parameters 17+=-Dfrom=17\r\nVirtual Machine Parameters 9+=" +
                             std::string(kAddOpens) + "\r\nVirtual Machine Parameters 11+=-Dfrom=11\r\n";
    struct Case {
        const char* name;
        const char* release;  // the runtime's release file, or null for none
        std::vector<std::string> expected;
    } cases[] = {
        {"17.0.2", "JAVA_VERSION=\"17.0.2\"\n", {"-Dgeneral=1", kAddOpens, "-Dfrom=11", "-Dfrom=17"}},
        {"11.0.22", "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"11.0.22\"\n", {"-Dgeneral=1", kAddOpens, "-Dfrom=11"}},
        {"1.8.0_392", "JAVA_VERSION=\"1.8.0_392\"\n", {"-Dgeneral=1"}},
        {"no release file", nullptr, {"-Dgeneral=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinApp app(arch(), "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
                               "Virtual Machine Parameters=-Dgeneral=1\r\n" + keys + kClassPath);
        if (c.release != nullptr) app.folder().writeFile("jre/release", c.release);

        LaunchResult result = app.run();

        expectRanOnce(app, result);
        std::vector<std::string> expected = {"-Djava.class.path=C:\\app.jar;"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(app.optionsBeforeHooks(), expected) << app.record();
    }

    // In the embedded settings: their options are traced as "(embedded)".
    {
        StandinApp embedded(arch(), "[Product Information]\r\nUpgrade Code={5E0C2B7D-41A8-4C3F-9D62-7B1E0A4F8C35}\r\n");
        embedded.folder().embedSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
                                        "Virtual Machine Parameters 11+=-Dembedded=11\r\n" + kClassPath,
                                        "{5E0C2B7D-41A8-4C3F-9D62-7B1E0A4F8C35}", "version passphrase");
        embedded.folder().writeFile("jre/release", "JAVA_VERSION=\"17.0.2\"\n");
        fs::path traceFile = embedded.folder().path().parent_path() / "trace.txt";
        LaunchOptions options;
        options.environment = {"LX_TRACE=" + windowsPath(traceFile)};
        LaunchResult result = runLauncher(embedded.folder(), {}, {}, options);
        expectRanOnce(embedded, result);
        EXPECT_EQ(embedded.optionsBeforeHooks(),
                  (std::vector<std::string>{"-Djava.class.path=C:\\app.jar;", "-Dembedded=11"}))
            << embedded.record();
        std::string trace = vendor_keys::fileText(traceFile);
        EXPECT_NE(trace.find("VM parameters key Virtual Machine Parameters 11+: applies to runtime 17"),
                  std::string::npos)
            << trace;
        EXPECT_NE(trace.find("VM parameters key Virtual Machine Parameters 11+ gives (embedded)"), std::string::npos)
            << trace;
        EXPECT_EQ(trace.find("-Dembedded"), std::string::npos) << trace;
    }

    // Only in the "+" section: read like "Virtual Machine Parameters".
    StandinApp plus(arch(), "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
                            "[Java Runtime Environment+]\r\nVirtual Machine Parameters 9+=" + std::string(kAddOpens) +
                                "\r\n" + kClassPath);
    plus.folder().writeFile("jre/release", "JAVA_VERSION=\"21.0.1\"\n");
    LaunchResult result = plus.run();
    expectRanOnce(plus, result);
    EXPECT_EQ(plus.optionsBeforeHooks(), (std::vector<std::string>{"-Djava.class.path=C:\\app.jar;", kAddOpens}))
        << plus.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, UserAndVersionOptions, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
