// Modular applications: "Main Module" started through the runtime's
// launcher helper in its module mode (3), "Module Path" as one
// --module-path option, and VM options written as for java.exe turned into
// the invocation interface's "option=value".
#include <gtest/gtest.h>

#include "standin_app.h"
#include "standin_expectations.h"
#include "vendor_keys.h"

namespace e2e {
namespace {

const std::string kRuntime = "[Java Runtime Environment]\r\n";

class Modules : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
    // A run with LX_TRACE naming a file beside the folder; its text in `trace`.
    static LaunchResult tracedRun(const StandinApp& app, std::string& trace) {
        fs::path traceFile = app.folder().path().parent_path() / "trace.txt";
        LaunchOptions options;
        options.environment = {"LX_TRACE=" + windowsPath(traceFile)};
        LaunchResult result = app.runWith(options);
        trace = vendor_keys::fileText(traceFile);
        return result;
    }
    // The three parameters of the helper's call, as recorded.
    static std::vector<std::string> helperCall(const StandinApp& app) {
        std::vector<std::string> lines = app.lines();
        for (size_t i = 0; i + 3 < lines.size(); ++i)
            if (lines[i].find("LauncherHelper.checkAndLoadMain") != std::string::npos && lines[i].rfind("call ", 0) == 0)
                return {lines[i + 1], lines[i + 2], lines[i + 3]};
        return {};
    }
};

// "module/class" and a bare module (its MainClass attribute), with a module
// path of a folder and a jar beside the launcher: no class path, the module
// options first, the arguments reaching main.
TEST_P(Modules, MainModuleIsStartedInModuleModeWithItsModulePath) {
    struct Case {
        const char* name;
        const char* mainModule;
        const char* mainClass;  // whose main runs
    } cases[] = {
        {"module and class", "app/com.example.app.Main", "com/example/app/Main"},
        {"bare module", "app", "com/example/app/Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinApp app(arch(),
                       kRuntime + "Main Module=" + c.mainModule + "\r\n[Class Path]\r\nModule Path=mods;lib\\javafx.base.jar\r\n",
                       "Modules=app:com.example.app.Start;javafx.base\r\n");
        LaunchResult result = app.run({"eins", "zwei drei"});

        expectRanOnce(app, result);
        EXPECT_EQ(app.optionsBeforeHooks(),
                  (std::vector<std::string>{"-Djava.class.path=",
                                            "--module-path=" + app.windowsFolder() + "\\mods;" + app.windowsFolder() +
                                                "\\lib\\javafx.base.jar",
                                            "-Djdk.module.main=app"}))
            << app.record();
        EXPECT_EQ(helperCall(app), (std::vector<std::string>{"param[0]=true", "param[1]=3",
                                                             std::string("param[2]=") + c.mainModule}))
            << app.record();
        EXPECT_EQ(app.mainCalls(), (std::vector<std::vector<std::string>>{{"eins", "zwei drei"}})) << app.record();
        EXPECT_NE(app.record().find(std::string("call CallStaticVoidMethodV ") + c.mainClass + ".main"),
                  std::string::npos)
            << app.record();
    }
}

// Both keys: the main module is started, and the trace says so. A module
// path beside a class path gives both.
TEST_P(Modules, MainModuleWinsOverMainClassAndAClassPathStays) {
    StandinApp app(arch(),
                   kRuntime + "Main Class=com.example.Old\r\nMain Module=app/com.example.app.Main\r\n"
                              "[Class Path]\r\nClass Path=C:\\legacy.jar\r\nModule Path=C:\\mods\r\n",
                   "Modules=app\r\n");
    std::string trace;
    LaunchResult result = tracedRun(app, trace);

    expectRanOnce(app, result);
    EXPECT_EQ(app.optionsBeforeHooks(), (std::vector<std::string>{"-Djava.class.path=C:\\legacy.jar;",
                                                                  "--module-path=C:\\mods", "-Djdk.module.main=app"}))
        << app.record();
    for (const char* line : {"main module app/com.example.app.Main is started, not main class com.example.Old",
                             "main module app/com.example.app.Main via LauncherHelper"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
    EXPECT_EQ(app.record().find("com/example/Old"), std::string::npos) << app.record();
}

// An unknown module: the runtime's helper says so and ends the VM, as the
// JDK's does; the launcher ends with its code, no hang.
TEST_P(Modules, UnknownMainModuleEndsWithTheHelpersMessage) {
    StandinApp app(arch(), kRuntime + "Main Module=nowhere\r\n[Class Path]\r\nModule Path=mods\r\n", "Modules=app\r\n");
    LaunchOptions options;
    options.capture = true;
    LaunchResult result = app.runWith(options);
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 1u) << result;
    EXPECT_NE(result.standardError.find("Error: Module nowhere not found"), std::string::npos) << result;
    EXPECT_TRUE(app.mainCalls().empty()) << app.record();
}

// java.exe's forms in every key: the module options with a space become
// "option=value" next to the others, a trailing one without a value and
// what the settings choose (-jar, -cp, -m, @argfiles) are left out and traced.
TEST_P(Modules, JavaStyleOptionsReachTheVmInTheEqualsForm) {
    StandinApp app(arch(),
                   kRuntime + "Main Class=com.example.App\r\n"
                              "Virtual Machine Parameters=--add-opens java.base/java.lang=ALL-UNNAMED -Xmx256m "
                              "--add-modules javafx.controls -p \"C:\\My Mods\" -jar other.jar @more.txt\r\n"
                              "Virtual Machine Parameters 9+=-Dnine=1 --add-exports\r\n"
                              "[Class Path]\r\nClass Path=C:\\app.jar\r\n");
    app.folder().writeFile("jre/release", "JAVA_VERSION=\"11.0.22\"\n");
    std::string trace;
    LaunchResult result = tracedRun(app, trace);

    expectRanOnce(app, result);
    EXPECT_EQ(app.optionsBeforeHooks(),
              (std::vector<std::string>{"-Djava.class.path=C:\\app.jar;", "--add-opens=java.base/java.lang=ALL-UNNAMED",
                                        "-Xmx256m", "--add-modules=javafx.controls", "--module-path=C:\\My Mods",
                                        "-Dnine=1"}))
        << app.record();
    for (const char* line : {"VM parameter left out, the settings choose what starts: -jar other.jar",
                             "VM parameter left out, the settings choose what starts: @more.txt",
                             "VM parameter without its value, left out: --add-exports"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

// From the embedded settings the same: the module started, its path given,
// and neither shown in the trace.
TEST_P(Modules, EmbeddedMainModuleAndModulePathStartAndStayOutOfTheTrace) {
    const std::string code = "{7A1E0C52-94B3-4D2F-8E61-3C5B0A9D7F24}";
    StandinApp app(arch(), "[Product Information]\r\nUpgrade Code=" + code + "\r\n", "Modules=geheim\r\n");
    app.folder().embedSettings(kRuntime + "Main Module=geheim/com.example.Geheim\r\n[Class Path]\r\nModule Path=geheim-mods\r\n",
                               code, "modules passphrase");
    std::string trace;
    LaunchResult result = tracedRun(app, trace);

    expectRanOnce(app, result);
    EXPECT_EQ(app.optionsBeforeHooks(),
              (std::vector<std::string>{"-Djava.class.path=", "--module-path=" + app.windowsFolder() + "\\geheim-mods",
                                        "-Djdk.module.main=geheim"}))
        << app.record();
    EXPECT_EQ(helperCall(app)[2], "param[2]=geheim/com.example.Geheim") << app.record();
    EXPECT_NE(trace.find("main module (embedded) via LauncherHelper"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("geheim"), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, Modules, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
