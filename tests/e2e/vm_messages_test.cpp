// Every way hosting the VM can fail, as the user sees it: one error box with
// the German text and its inserts, word for word, and the exit code. A
// missing class path or a runtime without JVM_FindClassFromBootLoader does
// not stop the run; a program that ends the process itself sets the code.
#include <gtest/gtest.h>

#include "arch_cases.h"
#include "standin_app.h"

namespace e2e {
namespace {

const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
// Expected for a missing default-arguments function too, although the text names CreateJavaVM.
// Those two rows differ in the record: one forbids "defaultargs", the other "create ".
const char kEntryPointMissing[] = "Windows Fehler: Kann CreateJavaVM JNI nicht finden (Fehlernummer = 127).\n";
// Each row appends its reason and ".\n". For -7, a result without a text of its own, the reason is
// empty and the box ends in "Reason: .".
const char kNotCreated[] = "JNI Fehler: konnte die Java VM nicht erzeugen\nReason: ";
const char kMainClassNotFound[] = "Konnte die Main class com/example/App nicht finden.\n";
const char kNoMainMethod[] = "Keine Main class in der angegebenen Klasse gefunden.\n";

// The rows fill this by position, so a new field belongs at the end, with a default, or every row
// has to change.
struct FailureCase {
    const char* name;
    const char* variant;      // standin-variants folder, or ""
    std::string standinIni;   // lines of [Standin]
    // Pasted straight after the "Main Class" line, so each setting brings its own "\r\n";
    // classPath gets its line end from the test.
    std::string moreSettings;  // lines of "Java Runtime Environment" besides "Main Class"
    std::string classPath;    // "Class Path"
    // A box does not imply a failed run: EmptyClassPathStillRuns expects one together with exit
    // code 0.
    std::string message;      // the one box's text ({lib}: the VM library's path); empty: no box
    std::uint32_t exitCode;
    // Compared as a prefix, so the start of a line is enough; empty skips the check.
    std::string recorded;     // a record line that must be there
    std::string notRecorded;  // a record line prefix that must not be there
};

// Must stay above kCases: both are initialised at run time in order of definition, and the rows
// copy this string. No test here creates the file; an absolute entry counts as a class path all
// the same, unlike the relative names in ClassPathOfMissingFilesOnly.
const std::string kApp = "C:\\app.jar";

// nOptions=3 is the class path plus the abort and exit hooks; without a class path it is 2.
// ClassPathOfMissingFilesOnly also expects its -Dnot.read=1 to be absent from the options. Exit
// code 4294967294 is -2 seen as unsigned 32 bits.
const FailureCase kCases[] = {
    {"LibraryNotLoadable", "failing-init", "", "", kApp,
     "Konnte Java VM Bibliothek: {lib} (Fehlernummer= 1114) nicht laden.\n", kFailureExitCode, "init failed",
     "defaultargs"},
    {"CreateJavaVmMissing", "no-create", "", "", kApp, kEntryPointMissing, kFailureExitCode, "", "defaultargs"},
    {"DefaultArgsMissing", "no-default-args", "", "", kApp, kEntryPointMissing, kFailureExitCode, "", "create "},
    {"MainClassThroughLauncherHelper", "", "", "", kApp, "", 0, "param[2]=com.example.App", "findclass com/example/App"},
    {"BootLoaderMissingFindsTheClassDirectly", "no-bootloader", "", "", kApp, "", 0,
     "findclass com/example/App found", "bootloader"},
    {"CreateResultMinus1", "", "CreateResult=-1\r\n", "", kApp, std::string(kNotCreated) + "unbekannt.\n",
     kFailureExitCode, "create version=0x10002 nOptions=3 ignoreUnrecognized=0 result=-1", "call "},
    {"CreateResultMinus2", "", "CreateResult=-2\r\n", "", kApp,
     std::string(kNotCreated) + "Thread von der VM getrennt.\n", kFailureExitCode, "", "call "},
    {"CreateResultMinus3", "", "CreateResult=-3\r\n", "", kApp, std::string(kNotCreated) + "JNI Versionsfehler.\n",
     kFailureExitCode, "", "call "},
    {"CreateResultMinus4", "", "CreateResult=-4\r\n", "", kApp,
     std::string(kNotCreated) + "nicht genügend Arbeitsspeicher.\n", kFailureExitCode, "", "call "},
    {"CreateResultMinus5", "", "CreateResult=-5\r\n", "", kApp, std::string(kNotCreated) + "VM bereits erzeugt.\n",
     kFailureExitCode, "", "call "},
    {"CreateResultMinus6", "", "CreateResult=-6\r\n", "", kApp, std::string(kNotCreated) + "ungültige Argumente.\n",
     kFailureExitCode, "", "call "},
    {"CreateResultOutsideTheKnownOnes", "", "CreateResult=-7\r\n", "", kApp, std::string(kNotCreated) + ".\n",
     kFailureExitCode, "", "call "},
    {"UnrecognisedOption", "", "RejectOptions=-XX:Bogus\r\n", "Virtual Machine Parameters=-XX:Bogus=1\r\n", kApp,
     std::string(kNotCreated) + "unbekannt.\n", kFailureExitCode, "unrecognized option -XX:Bogus=1", "call "},
    {"EmptyClassPathStillRuns", "", "", "", "", "Java-Klassenpfad wurde in der INI-Datei nicht angegeben.", 0,
     "create version=0x10002 nOptions=2 ignoreUnrecognized=0 result=0", "option -Djava.class.path"},
    {"ClassPathOfMissingFilesOnly", "", "", "Virtual Machine Parameters=-Dnot.read=1\r\n", "missing.jar;lib\\*.jar",
     "Java-Klassenpfad wurde in der INI-Datei nicht angegeben.", 0, "call CallStaticVoidMethodV", "option -D"},
    {"LauncherHelperEndsTheProcess", "", "MissingClasses=*\r\nLauncherHelper=exit\r\n", "", kApp, "", 1,
     "exitprocess 1", "findclass com/example/App"},
    {"ProgramEndsTheProcessItself", "", "MainExitCode=-2\r\n", "", kApp, "", 4294967294u, "hook exit -2", "detach"},
    {"MainClassNotFound", "", "MissingClasses=*\r\n", "", kApp, kMainClassNotFound, kFailureExitCode,
     "findclass com/example/App null", "call CallStaticVoidMethodV"},
    {"MainClassNotFoundWithoutLauncherHelper", "", "MissingClasses=*\r\nLauncherHelper=missing\r\n", "", kApp,
     kMainClassNotFound, kFailureExitCode, "exceptiondescribe java/lang/NoClassDefFoundError",
     "call CallStaticVoidMethodV"},
    {"NoMainMethod", "", "MainMethod=missing\r\n", "", kApp, kNoMainMethod, kFailureExitCode,
     "exceptiondescribe java/lang/NoSuchMethodError", "call CallStaticVoidMethodV"},
    {"NoMainMethodNothingPending", "", "MainMethod=missing-silently\r\n", "", kApp, kNoMainMethod,
     kFailureExitCode, "detach result=0", "call CallStaticVoidMethodV"},
};

// Matches only at the start of a line; a line shorter than the prefix simply compares unequal. An
// empty prefix would match the first line, which is why the callers skip empty fields.
bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

class VmFailureMessage : public testing::TestWithParam<std::tuple<Arch, FailureCase>> {};

TEST_P(VmFailureMessage, IsShownWordForWordWithTheExitCode) {
    const FailureCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()),
                   "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + c.moreSettings +
                       "\r\n[Class Path]\r\nClass Path=" + c.classPath + "\r\n",
                   c.standinIni, c.variant);

    // The click is scripted for every row, also for those that expect no box.
    LaunchResult result = app.run({}, {"click:1"});

    if (c.message.empty()) {
        EXPECT_TRUE(result.windows.empty()) << result;
    } else {
        std::string message = c.message;
        size_t at = message.find("{lib}");
        // 5 is the length of "{lib}". The path is filled in here because it depends on the
        // application folder made for this run.
        if (at != std::string::npos) message.replace(at, 5, app.vmLibrary());
        // Has to be an ASSERT: windows[0] below must not be read from an empty list.
        ASSERT_EQ(result.windows.size(), 1u) << result << "\nrecord:\n" << app.record();
        const Window& box = result.windows[0];
        EXPECT_EQ(box.messageText(), message) << result;
        EXPECT_EQ(box.caption, "Error") << result;
        EXPECT_TRUE(box.showsIcon()) << result;
        // 1 is IDOK, so OK is the only button, the one the scripted click names.
        EXPECT_EQ(box.buttonIds(), std::vector<std::uint32_t>{1}) << result;
        EXPECT_EQ(box.owner, 0u) << "no splash window owns it\n" << result;
    }
    std::vector<std::string> lines = app.lines();
    if (!c.recorded.empty()) {
        EXPECT_TRUE(hasLineStartingWith(lines, c.recorded)) << c.recorded << "\n" << app.record();
    }
    if (!c.notRecorded.empty()) {
        EXPECT_FALSE(hasLineStartingWith(lines, c.notRecorded)) << c.notRecorded << "\n" << app.record();
    }
    // Checked last, so that a launcher that never exits still gets its box and record compared
    // first; the exit code means something only after an exit.
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, c.exitCode) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, VmFailureMessage,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kCases)),
                         archAndCaseName<VmFailureMessage::ParamType>);
INSTANTIATE_TEST_SUITE_P(Arm64, VmFailureMessage,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kCases)),
                         archAndCaseName<VmFailureMessage::ParamType>);

}  // namespace
}  // namespace e2e
