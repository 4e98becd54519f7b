// The console launcher (launcher-console.exe): the same program for the
// console subsystem. Its caller's pipes get the Java program's output and
// every message as text, its exit code is the program's, and no window ever
// waits for a person.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "arch_cases.h"
#include "single_instance_app.h"
#include "standin_app.h"
#include "standin_runtime.h"

namespace e2e {
namespace {

const char kSettings[] =
    "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n";
const char kTrace[] =
    "java.lang.IllegalStateException: Kaputt\r\n\tat com.example.App.main(App.java:7)\r\n";
const char kThrowing[] =
    "MainThrows=java.lang.IllegalStateException\r\nMainThrowsMessage=Kaputt\r\n"
    "StackTrace=java.lang.IllegalStateException: Kaputt\\r\\n\\tat com.example.App.main(App.java:7)\\r\\n\r\n";

LaunchOptions captured() {
    LaunchOptions options;
    options.capture = true;
    return options;
}

// The subsystem field of a PE image, read from its bytes.
unsigned subsystemOf(const fs::path& image) {
    std::ifstream in(image, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = [&](size_t offset, size_t size) {
        unsigned value = 0;
        for (size_t i = 0; i < size && offset + i < bytes.size(); ++i)
            value |= unsigned(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
        return value;
    };
    size_t headers = at(0x3C, 4);
    // Signature (4 bytes), file header (20), then the optional header's field at 68.
    return at(headers + 4 + 20 + 68, 2);
}

class ConsoleLauncher : public testing::TestWithParam<Arch> {};

TEST_P(ConsoleLauncher, ImagesCarryTheirSubsystem) {
    EXPECT_EQ(subsystemOf(launcherExe(GetParam())), 2u);
    EXPECT_EQ(subsystemOf(consoleLauncherExe(GetParam())), 3u);
}

TEST_P(ConsoleLauncher, ProgramOutputReachesTheCallersPipesAndReturnFromMainGivesZero) {
    StandinApp app(GetParam(), AppFolder::Console{}, kSettings,
                   "MainPrint=Hallo an stdout\\r\\n\r\nMainPrintError=und an stderr\\r\\n\r\n");

    LaunchResult result = app.runWith(captured());

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_EQ(result.standardOutput, "Hallo an stdout\r\n") << result;
    EXPECT_EQ(result.standardError, "und an stderr\r\n") << result;
    EXPECT_TRUE(result.windows.empty()) << result;
}

TEST_P(ConsoleLauncher, SystemExitGivesItsCodeToTheCaller) {
    StandinApp app(GetParam(), AppFolder::Console{}, kSettings, "MainExitCode=7\r\n");
    LaunchResult result = app.runWith(captured());
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 7u) << result;
}

struct ExceptionCase {
    const char* name;
    const char* failureCheck;
    bool systemExit;  // the launcher itself ends the VM with System.exit(1)
};

class ConsoleLauncherException : public testing::TestWithParam<std::tuple<Arch, ExceptionCase>> {};

TEST_P(ConsoleLauncherException, PrintsTheTraceShowsNoDialogAndEndsWithOne) {
    const ExceptionCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()), AppFolder::Console{},
                   std::string(kSettings) + "\r\n[Application]\r\nFailure Check=" + c.failureCheck + "\r\n", kThrowing);

    LaunchResult result = app.runWith(captured());

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 1u) << result;
    EXPECT_TRUE(result.windows.empty()) << result;
    EXPECT_EQ(result.standardError, std::string("Exception in thread \"main\" ") + kTrace) << result;
    std::vector<std::string> exits = app.linesAfter("exit ");
    if (c.systemExit) {
        EXPECT_EQ(exits, std::vector<std::string>{"1"}) << app.record();
    } else {
        EXPECT_TRUE(exits.empty()) << app.record();
        EXPECT_EQ(app.linesAfter("destroyvm result=").size(), 1u) << app.record();
    }
}

const ExceptionCase kExceptionCases[] = {
    {"WithoutFailureCheck", "no", false},
    {"WithFailureCheck", "Yes", true},
};

INSTANTIATE_TEST_SUITE_P(BothArchs, ConsoleLauncherException,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kExceptionCases)),
                         archAndCaseName<ConsoleLauncherException::ParamType>);
INSTANTIATE_TEST_SUITE_P(Arm64, ConsoleLauncherException,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kExceptionCases)),
                         archAndCaseName<ConsoleLauncherException::ParamType>);

// What the windowed launcher shows in a box reaches standard error as UTF-8,
// byte for byte, with the same exit code.
struct MessageCase {
    const char* name;
    bool withSettings;  // false: no settings file at all
    std::string settings;
    const char* standin;
    std::string standardError;
};

// A main class whose name makes message 215 longer than a pipe's buffer.
const std::string kLongName = "com/example/" + std::string(6000, 'L');

const MessageCase kMessages[] = {
    {"NoSettings", false, "", "", "Main class in der INI-Datei nicht spezifiziert.\r\n"},
    {"VmNotCreatedInGerman", true, kSettings, "CreateResult=-4\r\n",
     "JNI Fehler: konnte die Java VM nicht erzeugen\nReason: nicht genügend Arbeitsspeicher.\n"},
    {"MainClassNotFound", true, kSettings, "LauncherHelper=missing\r\nMissingClasses=*\r\n",
     "Exception in thread \"main\" java.lang.NoClassDefFoundError: com/example/App\r\n"
     "\tat standin.Runtime.raise(Runtime.java)\r\nKonnte die Main class com/example/App nicht finden.\n"},
    {"LongText", true,
     "[Java Runtime Environment]\r\nMain Class=" + kLongName + "\r\n\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n",
     "LauncherHelper=missing\r\nMissingClasses=*\r\n",
     "Exception in thread \"main\" java.lang.NoClassDefFoundError: " + kLongName +
         "\r\n\tat standin.Runtime.raise(Runtime.java)\r\nKonnte die Main class " + kLongName + " nicht finden.\n"},
};

class ConsoleLauncherMessage : public testing::TestWithParam<std::tuple<Arch, MessageCase>> {};

TEST_P(ConsoleLauncherMessage, GoesToStandardErrorWithoutAWindow) {
    const MessageCase& c = std::get<1>(GetParam());
    Arch arch = std::get<0>(GetParam());
    LaunchResult result;
    if (!c.withSettings) {
        AppFolder app(arch, AppFolder::Console{});
        result = runLauncher(app, {}, {}, captured());
    } else {
        StandinApp app(arch, AppFolder::Console{}, c.settings, c.standin);
        result = app.runWith(captured());
    }
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 4294967295u) << result;
    EXPECT_TRUE(result.windows.empty()) << result;
    EXPECT_EQ(result.standardError, c.standardError) << result;
    EXPECT_EQ(result.standardOutput, "") << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ConsoleLauncherMessage,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kMessages)),
                         archAndCaseName<ConsoleLauncherMessage::ParamType>);
INSTANTIATE_TEST_SUITE_P(Arm64, ConsoleLauncherMessage,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kMessages)),
                         archAndCaseName<ConsoleLauncherMessage::ParamType>);

// Message 209 does not stop the run: the launch goes on to main whether
// the text could be written or not.
TEST_P(ConsoleLauncher, StandardErrorThatTakesNothingNeverFailsTheLaunch) {
    for (const char* kind : {"", "broken", "none"}) {
        StandinApp app(GetParam(), AppFolder::Console{},
                       "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n", "MainPrint=lief\\r\\n\r\n");
        LaunchOptions options = captured();
        options.standardErrorKind = kind;

        LaunchResult result = app.runWith(options);

        ASSERT_TRUE(result.exited) << kind << ": " << result;
        EXPECT_EQ(result.exitCode, 0u) << kind << ": " << result;
        EXPECT_EQ(result.standardOutput, "lief\r\n") << kind << ": " << result;
        EXPECT_EQ(result.standardError, *kind ? "" : "Java-Klassenpfad wurde in der INI-Datei nicht angegeben.\r\n")
            << kind << ": " << result;
    }
}

TEST_P(ConsoleLauncher, NoRuntimeFoundWritesTheDialogsTextAndItsAddress) {
    AppFolder app(GetParam(), AppFolder::Console{});
    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.Main\r\nMinimum Version=1.8\r\n"
                      "JRE Path=C:\\nirgends\r\n");

    LaunchResult result = runLauncher(app, {}, {}, captured());

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 4294967295u) << result;
    EXPECT_TRUE(result.windows.empty()) << result;
    EXPECT_EQ(result.standardError,
              "Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE "
              "(minimum Version 1.8) von:\r\nhttps://www.java.com/de/download/\r\n")
        << result;
}

TEST_P(ConsoleLauncher, LaterStartOfASingleInstanceEndsWithTheFirstInstancesAnswer) {
    SingleInstanceApp app(GetParam(), AppFolder::Console{}, "yes", "SecondaryMain=int\r\nSecondaryMainResult=42\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall));

    LaunchResult later = runLauncher(app.folder(), {"zweiter"}, {}, captured());

    ASSERT_TRUE(later.exited) << later;
    EXPECT_EQ(later.exitCode, 42u) << later;
    EXPECT_TRUE(later.windows.empty()) << later;
    app.release();
    LaunchResult firstResult = first.get();
    EXPECT_TRUE(firstResult.exited && firstResult.exitCode == 0) << firstResult;
    EXPECT_EQ(app.count(kVmCreated), 1u) << app.record();
}

// A runtime of the other bitness: the console launcher starts the other
// build's console launcher, which writes to the caller's pipes, and ends
// with its exit code even without "Pair Return Code".
TEST_P(ConsoleLauncher, CompanionWritesToTheCallersPipesAndItsExitCodeIsPassedOn) {
    Arch arch = GetParam();
    // The arm64 build's companion is the x86 one, which the arm64 Wine cannot
    // run: there an x86 runtime makes it start a companion that is the arm64
    // console launcher again, with an ARM64 runtime of its own.
    Arch other = arch == Arch::x86 ? Arch::x64 : Arch::x86;
    Arch companionArch = arch == Arch::arm64 ? Arch::arm64 : other;
    AppFolder app(arch, AppFolder::Console{});
    fs::path runtime = app.path().parent_path() / "Java Other Bits";
    copyStandinRuntime(other, runtime);
    fs::path companionRuntime = runtime;
    if (companionArch != other) {
        companionRuntime = app.path().parent_path() / "Java of the companion";
        copyStandinRuntime(companionArch, companionRuntime);
    }
    writeStandinConfig(companionRuntime, "MainPrint=vom Partner\\r\\n\r\nMainExitCode=5\r\n");
    fs::path companion = app.path() / "companion.exe";
    fs::copy_file(consoleLauncherExe(companionArch), companion);
    app.writeFile("app.jar", "");
    auto runtimeLines = [](const fs::path& home) {
        return "[Java Runtime Environment]\r\nMain Class=com.example.App\r\nJRE Path=" + windowsPath(home) + "\r\n";
    };
    app.writeSettings(runtimeLines(runtime) + "\r\n[Application]\r\nPair Product=" + windowsPath(companion) +
                      "\r\n\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    app.writeFile("companion.ini", runtimeLines(companionRuntime) + "\r\n[Class Path]\r\nClass Path=app.jar\r\n");

    LaunchResult result = runLauncher(app, {"eins"}, {}, captured());

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 5u) << result;
    EXPECT_EQ(result.standardOutput, "vom Partner\r\n") << result;
    EXPECT_TRUE(result.windows.empty()) << result;
    EXPECT_EQ(StandinRecord(companionRuntime).mainCalls(), std::vector<std::vector<std::string>>{{"eins"}})
        << StandinRecord(companionRuntime).text();
    if (companionRuntime != runtime) EXPECT_FALSE(StandinRecord(runtime).exists()) << StandinRecord(runtime).text();
}

// Ctrl+C reaches the VM's own console handler while main runs: the launcher
// adds none that would take the event, and the exit code is the VM's. The
// probe shares the launcher's console (a terminal makes Wine give it one)
// and sends the event once main has said it runs. Wine 8 cannot send
// Ctrl+Break (GenerateConsoleCtrlEvent fails with error 6 for it) nor close
// a console window here; both reach the same handler on the same path.
TEST_P(ConsoleLauncher, CtrlCReachesTheVmsHandlerWhoseExitCodeTheCallerGets) {
    StandinApp app(GetParam(), AppFolder::Console{}, kSettings,
                   "MainPrint=bereit\\r\\n\r\nMainWaitsForFile=C:\\\\nie\\\\da\r\n");
    LaunchOptions options = captured();
    options.terminal = true;
    options.ctrlCOn = "bereit";

    LaunchResult result = app.runWith(options);

    ASSERT_TRUE(result.ctrlCSent) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 130u) << result;
    EXPECT_EQ(app.linesAfter("console event "), std::vector<std::string>{"0"}) << app.record();
    EXPECT_EQ(app.linesAfter("hook exit "), std::vector<std::string>{"130"}) << app.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ConsoleLauncher, testing::Values(Arch::x86, Arch::x64),
                         archCaseName);
INSTANTIATE_TEST_SUITE_P(Arm64, ConsoleLauncher, testing::Values(Arch::arm64),
                         archCaseName);

}  // namespace
}  // namespace e2e
