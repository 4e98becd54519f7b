// The trace (LX_TRACE) of a launcher whose settings are embedded: no value
// from them, nor a path built from one, appears in it, from the launcher or
// from the companion it starts; and how a run ends is always its last line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "vendor_keys.h"

namespace e2e {
namespace {

const std::string kUpgradeCode = "{3B8E51C2-7A04-4F6D-8E19-C2A4B07D5E93}";
const std::vector<std::string> kArguments = {"eins"};

using vendor_keys::fileText;
using vendor_keys::otherArch;

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string lastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of("\r\n") + 1);
    size_t start = trimmed.find_last_of('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

class EmbeddedTrace : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
    // Runs the launcher with LX_TRACE naming a file beside the folder; the trace's text.
    std::string tracedRun(const AppFolder& app, LaunchResult& result) const {
        fs::path traceFile = app.path().parent_path() / "trace.txt";
        LaunchOptions options;
        options.environment = {"LX_TRACE=" + windowsPath(traceFile)};
        result = runLauncher(app, kArguments, {}, options);
        return fileText(traceFile);
    }
};

// Every key the trace can show, embedded: each value holds "geheim", and so
// does every path (the runtime's folder, the companion's name). With a
// runtime of the other bitness the companion runs it; the trace is searched
// whole, both processes' lines.
TEST_P(EmbeddedTrace, NoEmbeddedValueNorPathBuiltFromOneInEitherProcess) {
    for (bool companion : {false, true}) {
        SCOPED_TRACE(companion ? "through the companion" : "in the launcher");
        AppFolder app(arch());
        Arch runtimeArch = companion ? otherArch(arch()) : arch();
        fs::path runtime = app.path().parent_path() / "GeheimJre";
        copyStandinRuntime(runtimeArch, runtime);
        fs::path partner = app.path() / "GeheimPartner.exe";
        std::string embedded =
            "[Java Runtime Environment]\r\nMain Class=com.example.GeheimeKlasse\r\nJRE Path=" + windowsPath(runtime) +
            "\r\nVirtual Machine Parameters=-Dgeheim.schluessel=Wert4711\r\n\r\n[Application]\r\nCmd=geheimes-argument\r\n";
        if (companion) {
            fs::copy_file(launcherExe(runtimeArch), partner);
            embedded += "Pair Product=" + windowsPath(partner) + "\r\nPair Return Code=yes\r\n";
            std::ofstream(fs::path(partner).replace_extension(".ini"), std::ios::binary)
                << "[Java Runtime Environment]\r\nMain Class=com.example.GeheimeKlasse\r\nJRE Path="
                << windowsPath(runtime) << "\r\n\r\n[Class Path]\r\nClass Path=geheim.jar\r\n";
        }
        embedded += "\r\n[Class Path]\r\nClass Path=geheim.jar\r\n";
        app.embedSettings(embedded, kUpgradeCode, "trace passphrase");
        app.writeSettings("[Product Information]\r\nUpgrade Code=" + kUpgradeCode + "\r\n");
        app.writeFile("geheim.jar", "");
        LaunchResult result;
        std::string trace = tracedRun(app, result);

        EXPECT_TRUE(result.windows.empty()) << result;
        ASSERT_TRUE(result.exited) << result;
        EXPECT_EQ(result.exitCode, 0u) << result;
        StandinRecord record(runtime);
        ASSERT_TRUE(record.exists()) << result;
        // "Cmd" items follow the arguments; the companion has settings of its own.
        std::vector<std::string> expected = kArguments;
        if (!companion) expected.push_back("geheimes-argument");
        EXPECT_EQ(record.mainCalls(), std::vector<std::vector<std::string>>{expected}) << record.text();
        EXPECT_NE(trace.find("embedded settings: found"), std::string::npos) << trace;
        EXPECT_NE(trace.find("candidate JRE Path home (embedded)"), std::string::npos) << trace;
        EXPECT_NE(trace.find(companion ? "companion (embedded) started" : "VM library (embedded)"), std::string::npos)
            << trace;
        EXPECT_EQ(lowered(trace).find("geheim"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("4711"), std::string::npos) << trace;
        EXPECT_EQ(lastLine(trace).substr(24), "exit code 0") << trace;
    }
}

// Values of the plain settings file, which anyone can read, are shown even
// when the executable carries embedded settings: which runtime was chosen
// is what the trace is for. What holds embedded text stays hidden, a "+"
// addition to an embedded value too.
TEST_P(EmbeddedTrace, ValuesOfThePlainFileAreShownBesideEmbeddedOnes) {
    AppFolder app(arch());
    fs::path runtime = app.path().parent_path() / "PlainJre";
    copyStandinRuntime(arch(), runtime);
    app.embedSettings("[Java Runtime Environment]\r\nMain Class=com.example.GeheimeKlasse\r\n"
                      "Virtual Machine Parameters=-Dgeheim=1\r\n\r\n[Class Path]\r\nClass Path=geheim.jar\r\n",
                      kUpgradeCode, "trace passphrase");
    app.writeSettings("[Product Information]\r\nUpgrade Code=" + kUpgradeCode +
                      "\r\n[Java Runtime Environment]\r\nJRE Path=" + windowsPath(runtime) +
                      "\r\nVirtual Machine Parameters 9+=-Dplain=9\r\n[Java Runtime Environment+]\r\n"
                      "Virtual Machine Parameters=-Dadded=1\r\n");
    std::ofstream(runtime / "release", std::ios::binary) << "JAVA_VERSION=\"17.0.2\"\n";
    app.writeFile("geheim.jar", "");
    LaunchResult result;
    std::string trace = tracedRun(app, result);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    StandinRecord record(runtime);
    EXPECT_EQ(record.mainCalls().size(), 1u) << record.text();
    for (const std::string& line : {"candidate JRE Path home " + windowsPath(runtime) + "\\",
                                    "VM library " + windowsPath(runtime) + "\\bin\\",
                                    std::string("VM parameters key Virtual Machine Parameters 9+ gives -Dplain=9"),
                                    std::string("VM option -Dplain=9"), std::string("main class (embedded)"),
                                    std::string("VM option (embedded)")})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
    EXPECT_EQ(lowered(trace).find("geheim"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("-Dadded"), std::string::npos) << "an addition to an embedded value\n" << trace;
}

// A wrong Upgrade Code in the settings file: the embedded settings are
// there but cannot be read, and the trace says so; the file's own settings run.
TEST_P(EmbeddedTrace, SettingsThatCannotBeReadAreNotCalledFound) {
    AppFolder app(arch());
    copyStandinRuntime(arch(), app.path() / "jre");
    app.embedSettings("[Java Runtime Environment]\r\nMain Class=com.example.Eingebettet\r\n", kUpgradeCode,
                      "trace passphrase");
    app.writeSettings("[Product Information]\r\nUpgrade Code={00000000-0000-0000-0000-000000000000}\r\n"
                      "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    app.writeFile("app.jar", "");
    LaunchResult result;
    std::string trace = tracedRun(app, result);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_NE(trace.find("embedded settings: cannot be read with the settings file's Upgrade Code"),
              std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("embedded settings: found"), std::string::npos) << trace;
}

// System.exit ends the process inside the VM; the trace still ends with the code.
TEST_P(EmbeddedTrace, SystemExitEndsTheTraceWithItsCode) {
    AppFolder app(arch());
    copyStandinRuntime(arch(), app.path() / "jre");
    writeStandinConfig(app.path(), "MainExitCode=42\r\n");  // the record and its settings sit above jre
    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    app.writeFile("app.jar", "");
    LaunchResult result;
    std::string trace = tracedRun(app, result);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 42u) << result;
    ASSERT_GT(lastLine(trace).size(), 24u) << trace;
    EXPECT_EQ(lastLine(trace).substr(24), "exit code 42 (System.exit)") << trace;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, EmbeddedTrace, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
