// The trace that LX_TRACE asks for: of a search that found nothing, of a
// launcher with embedded settings, and with a file that cannot be opened.
#include <gtest/gtest.h>

#include <cctype>

#include "vendor_keys.h"

namespace e2e {
namespace {

using namespace vendor_keys;

class RuntimeTrace : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
};

// The trace of a start that found nothing names every candidate and why it
// was passed over, then the dialog and the exit code.
TEST_P(RuntimeTrace, TraceOfAFailedSearchNamesEveryCandidate) {
    AppFolder app(arch());
    std::string version = versionFor("71108.0.", arch());
    fs::path clientOnly = outside(app, "client-only");
    copyStandinRuntime(arch(), clientOnly);
    // With both VM folders removed the runtime has no VM library left, whatever the folder's name
    // says. It serves twice, as "JRE Path" and as the registered home, and must be turned down
    // both times.
    fs::remove_all(clientOnly / "bin" / "client");
    fs::remove_all(clientOnly / "bin" / "server");
    // Points at a folder that this test does not create, which accounts for the "no bin\\java.dll"
    // line expected below.
    RegisteredKey stale = microsoftKey(ownRegistryView(arch()), version, windowsPath(outside(app, "gone")));
    RegisteredRuntime javasoft(ownRegistryView(arch()), "SOFTWARE\\JavaSoft\\JRE\\", version, windowsPath(clientOnly));
    // Joining the two error texts checks both registrations at once and prints whichever failed.
    ASSERT_EQ(stale.error() + javasoft.error(), "");
    writeApplication(app, version, "Vendor Registry=yes\r\nUse JAVA_HOME=yes\r\nJRE Path=" + windowsPath(clientOnly));
    fs::path traceFile = outside(app, "trace.txt");
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile), "JAVA_HOME=" + windowsPath(outside(app, "no-java"))};

    expectDialogCancelled(runLauncher(app, kArguments, {"click:2"}, options));

    std::string trace = fileText(traceFile);
    // Fragments to be found anywhere in the trace: their order is not checked, but upper and lower
    // case must match exactly.
    const std::vector<std::string> expected = {
        "launcher ",
        " build ",
        "settings file ",
        "embedded settings: none",
        "candidate JRE Path",
        "candidate own folder",
        "candidate HKLM\\Software\\JavaSoft\\JRE\\" + version,
        "no JavaHome or VM library",
        "candidate HKLM\\SOFTWARE\\Microsoft\\JDK\\" + version + "\\hotspot\\MSI",
        "passed over, no bin\\java.dll",
        "candidate JAVA_HOME",
        "version unknown, limits set",
        "dialog 201 shown",
        "exit code -1",
    };
    for (const std::string& text : expected) EXPECT_NE(trace.find(text), std::string::npos) << text << "\n" << trace;
    // The counterpart to the list: no candidate may have been accepted along the way.
    EXPECT_EQ(trace.find(": usable"), std::string::npos) << trace;
    // One event a line, each with its timestamp.
    size_t lines = 0;
    // Steps from line start to line start. For "a\\nb\\n" the positions are 0 and 2, then 4, the
    // size, which ends the loop.
    for (size_t at = 0; at < trace.size(); at = trace.find('\n', at) + 1) {
        ++lines;
        // A digit first and a dash at offset 4 fit a date that starts with a four-digit year. The
        // cast matters because isdigit is undefined for negative char values.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(trace[at])) && trace.compare(at + 4, 1, "-") == 0)
            << trace.substr(at, 40);
        // Without a final line break, find returns npos and npos + 1 wraps to 0, so the loop would
        // start over for ever.
        if (trace.find('\n', at) == std::string::npos) break;
    }
    // An empty trace skips the loop and its checks altogether; this minimum makes it fail.
    EXPECT_GE(lines, 10u);
}

// Embedded settings are enciphered on purpose: their values never reach the trace.
TEST_P(RuntimeTrace, TraceHoldsNoEmbeddedValue) {
    AppFolder app(arch());
    copyStandinRuntime(arch(), app.path() / "jre");
    const std::string kUpgradeCode = "{6D1F0B7A-2C4E-4E8B-9A31-5F0C7D2E1B44}";
    // The class, option value and jar carry unusual words, so a hit in the trace can hardly be a
    // coincidence.
    app.embedSettings("[Java Runtime Environment]\r\nMain Class=com.example.GeheimeKlasse\r\n"
                      "Virtual Machine Parameters=-Dgeheim=Wert4711\r\n\r\n[Class Path]\r\nClass Path=geheim.jar\r\n",
                      kUpgradeCode, "trace passphrase");
    app.writeSettings("[Product Information]\r\nUpgrade Code=" + kUpgradeCode + "\r\n");
    app.writeFile("geheim.jar", "");
    fs::path traceFile = outside(app, "trace.txt");
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};

    LaunchResult result = runLauncher(app, kArguments, {}, options);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    std::string trace = fileText(traceFile);
    // These lines show that the embedded settings were really read and used. Without them, the
    // search for leaked values would also pass on a trace that never got that far.
    EXPECT_NE(trace.find("embedded settings: found"), std::string::npos) << trace;
    EXPECT_NE(trace.find("VM option (embedded)"), std::string::npos) << trace;
    EXPECT_NE(trace.find("main class (embedded)"), std::string::npos) << trace;
    EXPECT_NE(trace.find("exit code 0"), std::string::npos) << trace;
    // "Geheime" is the start of the class name, so even a shortened class name would be noticed.
    for (const char* secret : {"Geheime", "Wert4711", "geheim.jar"})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret << "\n" << trace;
}

// A trace file that cannot be opened changes nothing.
TEST_P(RuntimeTrace, UnopenableTraceFileIsIgnored) {
    AppFolder app(arch());
    copyStandinRuntime(arch(), app.path() / "jre");
    writeApplication(app, "any", "");
    LaunchOptions options;
    // The parent folder is not created, so the file cannot be opened for writing.
    options.environment = {"LX_TRACE=" + windowsPath(outside(app, "missing-folder") / "trace.txt")};

    // Held to the same standard as a start without tracing: the runtime in "jre" has to run as
    // usual.
    expectRanFrom(runLauncher(app, kArguments, {}, options), app.path() / "jre");
}

INSTANTIATE_TEST_SUITE_P(BothArchs, RuntimeTrace, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
