// The complete option list the VM receives, in order: the native library
// path, the class path built from relative, absolute, network and wildcard
// entries, the free parameters with their quoting, percentage sizes and
// environment references, and the two hooks behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "arch_cases.h"
#include "standin_app.h"

namespace e2e {
namespace {

const char kMainClass[] = "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n";
const std::vector<std::string> kHooks = {"abort extraInfo=set", "exit extraInfo=set"};

struct OptionsCase {
    const char* name;
    std::string runtimeSettings;  // more lines of "Java Runtime Environment"
    std::string classPath;        // "Class Path" value; {app} is the launcher's folder
    std::string application;      // lines of "Application"
    std::vector<std::string> files;  // created in the launcher's folder
    // The options before the hooks. {app}, {exe}, {appdata}; {search:FOLDER:EXT}
    // is every FOLDER\*EXT match in the order the file search lists them.
    std::vector<std::string> expected;
};

const OptionsCase kCases[] = {
    {"RelativeAbsoluteNetworkAndWildcardEntries", "",
     "app.jar;missing.jar;lib\\*.jar;C:\\nowhere\\gone.jar;\\\\server\\share\\net.jar;{app}\\ext\\*.zip;"
     "%APPDATA%\\shared.jar;sub\\tool.jar",
     "",
     {"app.jar", "lib/b.jar", "lib/a.jar", "lib/c.jar", "lib/notes.txt", "ext/x.zip", "sub/tool.jar"},
     {"-Djava.class.path={app}\\app.jar;{search:lib:.jar}C:\\nowhere\\gone.jar;\\\\server\\share\\net.jar;"
      "{app}\\ext\\x.zip;{appdata}\\shared.jar;{app}\\sub\\tool.jar;"}},
    {"EmbeddedJarGoesFirst", "", "app.jar", "Embedded Jar=yes\r\n", {"app.jar"},
     {"-Djava.class.path={exe};{app}\\app.jar;"}},
    {"EmbeddedJarAloneInAnyCase", "", "", "Embedded Jar=YES\r\n", {}, {"-Djava.class.path={exe};"}},
    {"ParametersSplitUnquotedAndExpanded",
     "Virtual Machine Parameters=  -Xmx512m  -Dapp.home=\"C:\\Program Files\\App\"  \"-Dapp.title=My App\" "
     "-Dlog=%APPDATA%\\app.log -Dundefined=%NO_SUCH_VARIABLE_X% -Xmx50% -xmx50P -Xss512k -Xss2m  \r\n",
     "app.jar", "", {"app.jar"},
     {"-Djava.class.path={app}\\app.jar;", "-Xmx512m", "-Dapp.home=C:\\Program Files\\App",
      "-Dapp.title=My App", "-Dlog={appdata}\\app.log", "-Dundefined=%NO_SUCH_VARIABLE_X%", "-Xmx50%",
      "-xmx50P", "-Xss512k", "-Xss2m"}},
    {"PercentagesBoundedByMinimumAndMaximum",
     "Virtual Machine Parameters=-Xms10P:512:256 -Xmx50P:64:128 -Xmx100T:64:64 -Xmx0P -Xss0P:1\r\n", "app.jar",
     "", {"app.jar"},
     {"-Djava.class.path={app}\\app.jar;", "-Xms524288K", "-Xmx131072K", "-Xmx65536K", "-Xmx0K", "-Xss1024K"}},
    // The settings file is ANSI text (here code page 1252), the options are
    // narrow text in the thread's code page; the stand-in records them as UTF-8.
    {"TextInTheCodePage", "Virtual Machine Parameters=-Dgreeting=Gr\xfc\xdf" "e\r\n", "lib-\xe4\\*.jar", "",
     {"lib-ä/x.jar"}, {"-Djava.class.path={app}\\lib-ä\\x.jar;", "-Dgreeting=Grüße"}},
    // A stack of 4000 MB, which a 32-bit launcher thread cannot get: the
    // program then runs on the main thread; either way it runs.
    {"StackTooLargeForAThread", "Virtual Machine Parameters=-Xss4000m\r\n", "app.jar", "", {"app.jar"},
     {"-Djava.class.path={app}\\app.jar;", "-Xss4000m"}},
    {"OutputSettingsAndCmdAreNoOptions", "", "app.jar",
     "Output File=out.txt\r\nError File=err.txt\r\nCmd=-a \"b c\"\r\n", {"app.jar"},
     {"-Djava.class.path={app}\\app.jar;"}},
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The launcher lists a folder with FindFirstFile/FindNextFile, which give
// the names sorted, as NTFS does and Wine does on any file system.
std::string searchOrder(const StandinApp& app, const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(app.folder().path() / folder))
        if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string matches;
    for (const std::string& name : names) matches += app.windowsFolder() + "\\" + folder + "\\" + name + ";";
    return matches;
}

std::string expand(const StandinApp& app, std::string text) {
    for (size_t at; (at = text.find("{search:")) != std::string::npos;) {
        size_t colon = text.find(':', at + 8), end = text.find('}', at);
        text.replace(at, end + 1 - at,
                     searchOrder(app, text.substr(at + 8, colon - at - 8), text.substr(colon + 1, end - colon - 1)));
    }
    text = replaceAll(text, "{exe}", windowsPath(app.folder().exePath()));
    text = replaceAll(text, "{appdata}", windowsPath(app.folder().appData()));
    return replaceAll(text, "{app}", app.windowsFolder());
}

std::string settingsOf(const OptionsCase& c, const std::string& folder) {
    return std::string(kMainClass) + c.runtimeSettings + "\r\n[Application]\r\n" + c.application +
           "\r\n[Class Path]\r\nClass Path=" + replaceAll(c.classPath, "{app}", folder) + "\r\n";
}

class VmOptionList : public testing::TestWithParam<std::tuple<Arch, OptionsCase>> {};

TEST_P(VmOptionList, ReachesTheVmCompleteAndInOrder) {
    const OptionsCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()), "");
    app.folder().writeSettings(settingsOf(c, app.windowsFolder()));
    for (const std::string& file : c.files) app.folder().writeFile(file, "jar");

    LaunchResult result = app.run();

    std::vector<std::string> expected;
    for (const std::string& option : c.expected) expected.push_back(expand(app, option));
    expected.insert(expected.end(), kHooks.begin(), kHooks.end());
    EXPECT_EQ(app.options(), expected) << app.record();
    EXPECT_EQ(app.linesAfter("create ").size(), 1u) << app.record();
    EXPECT_EQ(app.mainCalls().size(), 1u) << app.record();
    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
}

std::string caseName(const testing::TestParamInfo<VmOptionList::ParamType>& info) {
    return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, VmOptionList,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kCases)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Arm64, VmOptionList,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kCases)),
                         caseName);

class PathOutsideTheCodePage : public testing::TestWithParam<Arch> {};

// A class path entry with characters the ANSI code page lacks would reach
// the VM with "?" in it and name nothing: it goes by its short (8.3) name
// instead, which names the same folder.
TEST_P(PathOutsideTheCodePage, GoesByItsShortName) {
    StandinApp app(GetParam(), std::string(kMainClass) + "\r\n[Class Path]\r\nClass Path=lib*;app.jar\r\n");
    app.folder().writeFile("lib-日本/x.jar", "jar");
    app.folder().writeFile("app.jar", "jar");
    LaunchResult result = app.run();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;

    std::vector<std::string> options = app.options();
    ASSERT_EQ(options.size(), 3u) << app.record();
    std::string prefix = "-Djava.class.path=";
    std::string suffix = ";" + app.windowsFolder() + "\\app.jar;";
    ASSERT_EQ(options[0].compare(0, prefix.size(), prefix), 0) << options[0];
    ASSERT_GT(options[0].size(), prefix.size() + suffix.size()) << options[0];
    ASSERT_EQ(options[0].substr(options[0].size() - suffix.size()), suffix) << options[0];
    // Every component of the path may be shortened; there are as many as in
    // the long path, and the last one, which needs it, is a short name.
    std::string entry = options[0].substr(prefix.size(), options[0].size() - prefix.size() - suffix.size());
    std::string longPath = app.windowsFolder() + "\\lib-日本";
    EXPECT_EQ(std::count(entry.begin(), entry.end(), '\\'), std::count(longPath.begin(), longPath.end(), '\\'))
        << entry;
    EXPECT_EQ(entry.compare(0, 3, "Z:\\"), 0) << entry;
    std::string shortName = entry.substr(entry.rfind('\\') + 1);
    EXPECT_LE(shortName.size(), 12u) << entry;
    EXPECT_NE(shortName.find('~'), std::string::npos) << entry;
    for (char c : entry) EXPECT_TRUE(c >= ' ' && c < 0x7F && c != '?') << entry;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, PathOutsideTheCodePage, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

// Sizes relative to the machine: the stand-in records what GlobalMemoryStatus
// tells the launcher's process, from which the expected sizes follow.
struct MachineFigures {
    unsigned long long totalPhys = 0;
    unsigned long long availVirtual = 0;
};

// Every "memory" line of the record, in order: the first when the launcher
// asked for the default stack size, if it did, the last at VM creation.
std::vector<MachineFigures> figuresOf(const StandinApp& app) {
    std::vector<MachineFigures> figures;
    for (const std::string& line : app.linesAfter("memory totalPhys=")) {
        MachineFigures f;
        f.totalPhys = std::strtoull(line.c_str(), nullptr, 10);
        f.availVirtual = std::strtoull(line.substr(line.find("availVirtual=") + 13).c_str(), nullptr, 10);
        figures.push_back(f);
    }
    return figures;
}

// The size in kilobytes that a percentage of the figure gives: the figure
// in whole kilobytes times percent / 100, in double precision, truncated
// to 32 bits.
std::string percentOf(unsigned long long bytes, unsigned percent) {
    double size = double(bytes >> 10) * (percent / 100.0);
    return std::to_string(std::uint32_t(size)) + "K";
}

class MachineRelativeSizes : public testing::TestWithParam<Arch> {};

// The physical memory does not change during a run: the sizes are exact.
TEST_P(MachineRelativeSizes, PhysicalMemoryPercentagesAndTheStackBound) {
    StandinApp app(GetParam(),
                   std::string(kMainClass) + "Virtual Machine Parameters=-Xmx25P -Xms10p:1 -Xss1t:0:2\r\n"
                   "[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                   "RecordMemoryStatus=yes\r\n");
    LaunchResult result = app.run();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;

    std::vector<MachineFigures> machine = figuresOf(app);
    ASSERT_EQ(machine.size(), 1u) << "the stack size was given: no default asked\n" << app.record();
    ASSERT_GT(machine[0].totalPhys, 0u) << app.record();
    std::vector<std::string> options = app.options();
    ASSERT_EQ(options.size(), 6u) << app.record();
    EXPECT_EQ(options[0], "-Djava.class.path=C:\\app.jar;");
    EXPECT_EQ(options[1], "-Xmx" + percentOf(machine[0].totalPhys, 25));
    std::string tenPercent = percentOf(machine[0].totalPhys, 10);
    EXPECT_EQ(options[2], "-Xms" + (std::stoull(tenPercent) < 1024 ? std::string("1024K") : tenPercent));
    EXPECT_EQ(options[3], "-Xss2048K") << "1% of the address space is more than the maximum of 2 MB";
    EXPECT_EQ(std::vector<std::string>(options.begin() + 4, options.end()), kHooks);
}

// Without "-Xss" the launcher asks the runtime for its default stack size
// right after assembling the options, before its thread takes any address
// space: the stand-in's reading there is the launcher's.
TEST_P(MachineRelativeSizes, FreeAddressSpacePercentageIsExact) {
    StandinApp app(GetParam(),
                   std::string(kMainClass) + "Virtual Machine Parameters=-Xmx1T\r\n"
                   "[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                   "RecordMemoryStatus=yes\r\n");
    LaunchResult result = app.run();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;

    std::vector<std::string> lines = app.lines();
    auto asked = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.rfind("defaultargs ", 0) == 0; });
    ASSERT_NE(asked, lines.end()) << app.record();
    ASSERT_NE(asked, lines.begin()) << app.record();
    ASSERT_EQ((asked - 1)->rfind("memory ", 0), 0u) << app.record();
    std::vector<MachineFigures> machine = figuresOf(app);
    ASSERT_EQ(machine.size(), 2u) << app.record();
    ASSERT_GT(machine[0].availVirtual, 0u) << app.record();
    std::vector<std::string> options = app.options();
    ASSERT_EQ(options.size(), 4u) << app.record();
    EXPECT_EQ(options[1], "-Xmx" + percentOf(machine[0].availVirtual, 1)) << app.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, MachineRelativeSizes, testing::Values(Arch::x86, Arch::x64),
                         archCaseName);
INSTANTIATE_TEST_SUITE_P(Arm64, MachineRelativeSizes, testing::Values(Arch::arm64),
                         archCaseName);

// The stack the executable asks for its threads by default (the PE header's
// SizeOfStackReserve): what a thread created with stack size 0 gets.
unsigned long long imageStackReserve(const fs::path& exe) {
    std::ifstream in(exe, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](size_t at, size_t bytes) {
        unsigned long long value = 0;
        for (size_t i = bytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(image.at(at + i));
        return value;
    };
    size_t optionalHeader = field(0x3C, 4) + 24;
    bool pe32plus = field(optionalHeader, 2) == 0x20B;
    return field(optionalHeader + 72, pe32plus ? 8 : 4);
}

struct StackCase {
    const char* name;
    std::string parameters;    // "Virtual Machine Parameters"
    long long defaultStack;    // what the runtime reports as its default
    long long expected;        // the launcher thread's stack; 0: the executable's default
    bool defaultAsked;         // the runtime's default was asked for
};

// Sizes above the executable's default of 2 MB, so that the system cannot
// round a size given to the thread up to that default.
const StackCase kStackCases[] = {
    {"XssGivesItsSize", "-Xss5m", 6291456, 5242880, false},
    {"LastXssWins", "-Xss3m -Xss5120k", 0, 5242880, false},
    {"RuntimeDefaultWithoutXss", "-Xmx64m", 6291456, 6291456, true},
    {"RuntimeReportsZero", "", 0, 0, true},
    {"RuntimeReportsNegative", "", -6291456, 0, true},
};

class LauncherThreadStack : public testing::TestWithParam<std::tuple<Arch, StackCase>> {};

// The thread that creates the VM, and so runs main, has the stack that
// "-Xss" names, or else the runtime's default, or else the system's.
TEST_P(LauncherThreadStack, IsTheSizeAskedForOrTheDefault) {
    const StackCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()),
                   std::string(kMainClass) + "Virtual Machine Parameters=" + c.parameters +
                       "\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                   "RecordThreadStack=yes\r\nDefaultStackSize=" + std::to_string(c.defaultStack) + "\r\n");
    LaunchResult result = app.run();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_EQ(app.mainCalls().size(), 1u) << app.record();

    unsigned long long systemDefault = imageStackReserve(app.folder().exePath());
    ASSERT_EQ(systemDefault, 2u << 20) << "the cases assume a default of 2 MB";
    unsigned long long expected = c.expected != 0 ? c.expected : systemDefault;
    EXPECT_EQ(app.linesAfter("thread stack="), std::vector<std::string>{std::to_string(expected)}) << app.record();
    EXPECT_EQ(app.linesAfter("defaultargs ").size(), c.defaultAsked ? 1u : 0u) << app.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, LauncherThreadStack,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kStackCases)),
                         archAndCaseName<LauncherThreadStack::ParamType>);
INSTANTIATE_TEST_SUITE_P(Arm64, LauncherThreadStack,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kStackCases)),
                         archAndCaseName<LauncherThreadStack::ParamType>);

// The native library path leads the list: the setting's folders (expanded),
// the launcher's folder, ".", the Path the process had, the runtime's lib.
// The runtime is the realistic one, whose C runtime the loader finds only
// through the bin folder on Path.
class NativeLibraryPath : public testing::TestWithParam<Arch> {};

TEST_P(NativeLibraryPath, LeadsTheListAndExtendsTheEnvironment) {
    StandinApp app(GetParam(),
                   std::string(kMainClass) +
                       "Library Path=%APPDATA%\\native\r\nSystem Path=C:\\Tools\r\n"
                       "[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                   "RecordEnvironment=Path;LX_JVM_PATH;LX_JVM_HOME\r\n", kRealisticRuntime);
    LaunchResult result = app.run();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;

    std::string home = app.windowsFolder() + "\\jre";
    EXPECT_EQ(app.linesAfter("environment LX_JVM_PATH="), std::vector<std::string>{app.vmLibrary()});
    EXPECT_EQ(app.linesAfter("environment LX_JVM_HOME="), std::vector<std::string>{home});
    // Path: the "System Path" first, then the process's own, the runtime's bin last.
    std::vector<std::string> path = app.linesAfter("environment Path=");
    ASSERT_EQ(path.size(), 1u) << app.record();
    std::string front = "C:\\Tools;", back = ";" + home + "\\bin";
    ASSERT_EQ(path[0].compare(0, front.size(), front), 0) << path[0];
    ASSERT_GT(path[0].size(), front.size() + back.size()) << path[0];
    ASSERT_EQ(path[0].substr(path[0].size() - back.size()), back) << path[0];
    std::string processPath = path[0].substr(front.size(), path[0].size() - front.size() - back.size());
    std::string lowered;
    for (char ch : processPath) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(lowered.find("c:\\windows\\system32"), std::string::npos) << processPath;

    std::vector<std::string> expected = {
        "-Djava.library.path=" + windowsPath(app.folder().appData()) + "\\native;" + app.windowsFolder() +
            "\\;.;" + processPath + ";" + home + "\\lib",
        "-Djava.class.path=C:\\app.jar;"};
    expected.insert(expected.end(), kHooks.begin(), kHooks.end());
    EXPECT_EQ(app.options(), expected) << app.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, NativeLibraryPath, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
