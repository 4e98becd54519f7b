// main ends with an exception: with "Failure Check" the launcher shows its
// stack trace in dialog 231; Ignore lets the run end normally, Stop (or
// closing the dialog) ends the process with -1 through System.exit.
#include <gtest/gtest.h>

#include <algorithm>

#include "arch_cases.h"
#include "standin_app.h"

namespace e2e {
namespace {

const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
// The same text as StackTrace in kThrowing, with real line breaks; a change to one needs the same
// change in the other.
const char kTrace[] =
    "java.lang.IllegalStateException: Kaputt\r\n\tat com.example.App.run(App.java:12)\r\n"
    "\tat com.example.App.main(App.java:7)\r\n";
const char kThrowing[] =
    "MainThrows=java.lang.IllegalStateException\r\nMainThrowsMessage=Kaputt\r\n"
    "StackTrace=java.lang.IllegalStateException: Kaputt\\r\\n\\tat com.example.App.run(App.java:12)\\r\\n"
    "\\tat com.example.App.main(App.java:7)\\r\\n\r\n";

// moreStandin is appended after the last line of kThrowing, so it must consist of whole lines with
// their own line ends.
StandinApp throwingApp(Arch arch, const std::string& failureCheck, const std::string& moreStandin = "") {
    return StandinApp(arch,
                      "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n[Application]\r\n"
                      "Failure Check=" + failureCheck + "\r\n\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                      kThrowing + moreStandin);
}

struct AnswerCase {
    const char* name;
    const char* answer;  // what the probe does with the dialog
    std::uint32_t exitCode;
    bool stops;          // the launcher calls System.exit(-1)
};

// Escape and the close box count as Stop: button 2 has the number of IDCANCEL, which a Windows
// dialog also receives for these two.
const AnswerCase kAnswers[] = {
    {"Ignore", "click:1", 0, false},
    {"Stop", "click:2", kFailureExitCode, true},
    {"Escape", "escape", kFailureExitCode, true},
    {"CloseBox", "sysclose", kFailureExitCode, true},
};

// The trace is a parameter because a report can also hold only part of kTrace. A failed ASSERT in
// here leaves this function only; the calling test goes on with its own checks.
void expectReportDialog(const Window& dialog, const std::string& trace, const LaunchResult& result) {
    EXPECT_TRUE(dialog.isDialog()) << result;
    EXPECT_EQ(dialog.caption, "Java Fehler") << result;
    const Control* edit = dialog.control(208);
    ASSERT_NE(edit, nullptr) << result;
    EXPECT_EQ(edit->className, "Edit") << result;
    EXPECT_EQ(edit->text, trace) << result;
    const std::uint32_t kMultiLine = 0x4, kReadOnly = 0x800;  // ES_MULTILINE, ES_READONLY
    // Both bits must be set (together 0x804); other styles of the control do not matter.
    EXPECT_EQ(edit->style & (kMultiLine | kReadOnly), kMultiLine | kReadOnly) << result;
    const std::pair<std::uint32_t, const char*> texts[] = {
        {209, "Unbehandelte Ausnahme"},
        {210, "Der Javaprozess hat die folgende unbehandelte Ausnahme ausgegeben:"},
        {211, "Klicken Sie auf Ignorieren, um fortzufahren und die Ausnahme zu übergehen oder Stop, um die "
              "Anwendung zu schließen."},
        {212, "Achtung: Wenn Sie die Anwendung anhalten, gehen alle nicht gespeicherten Daten verloren."},
        {1, "Ignorieren"},
        {2, "Stop"},
    };
    for (const auto& text : texts) {
        const Control* control = dialog.control(text.first);
        ASSERT_NE(control, nullptr) << text.first << "\n" << result;
        EXPECT_EQ(control->text, text.second) << result;
    }
    ASSERT_NE(dialog.control(204), nullptr) << result;
    EXPECT_TRUE(dialog.control(204)->icon) << "the error icon\n" << result;
    std::vector<std::uint32_t> buttons = dialog.buttonIds();
    // Sorted so that the order of the buttons in the dialog does not count; the comparison still
    // fails on a third button.
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::uint32_t>{1, 2})) << result;
}

class ExceptionReport : public testing::TestWithParam<std::tuple<Arch, AnswerCase>> {};

TEST_P(ExceptionReport, ShowsTheTraceAndEndsAsAnswered) {
    const AnswerCase& answer = std::get<1>(GetParam());
    StandinApp app = throwingApp(std::get<0>(GetParam()), "Yes");

    LaunchResult result = app.run({}, {answer.answer});

    ASSERT_EQ(result.windows.size(), 1u) << result << "\nrecord:\n" << app.record();
    expectReportDialog(result.windows[0], kTrace, result);
    // An empty answerError means the answer reached the dialog; otherwise the exit code would say
    // nothing about the button.
    EXPECT_EQ(result.windows[0].answerError, "") << result;
    // The report clears the exception; Stop then ends the VM from inside.
    EXPECT_EQ(app.linesAfter("exit "), answer.stops ? std::vector<std::string>{"-1"} : std::vector<std::string>{})
        << app.record();
    if (!answer.stops) {
        // The whole rest of the line is compared: an exception left uncleared would add "pending="
        // and its class, as in the test with "no" below. After Stop there is no such check, since
        // System.exit ends the process first.
        EXPECT_EQ(app.linesAfter("detach "), std::vector<std::string>{"result=0"}) << app.record();
    }
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, answer.exitCode) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ExceptionReport,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kAnswers)),
                         archAndCaseName<ExceptionReport::ParamType>);
// An instantiation of its own gives the ARM64 cases their own name prefix, so a test filter can
// pick them or leave them out.
INSTANTIATE_TEST_SUITE_P(Arm64, ExceptionReport,
                         testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kAnswers)),
                         archAndCaseName<ExceptionReport::ParamType>);

// Takes the arch alone, since each of these tests fixes its own setting and answer.
class ExceptionReportCases : public testing::TestWithParam<Arch> {};

// "Failure Check" is compared without regard to case; anything else shows
// nothing, and the thread detaches with the exception still pending.
TEST_P(ExceptionReportCases, OnlyAYesInAnyCaseAsksForTheReport) {
    StandinApp shouting = throwingApp(GetParam(), "YES");
    LaunchResult shown = shouting.run({}, {"click:1"});
    ASSERT_EQ(shown.windows.size(), 1u) << shown;
    EXPECT_EQ(shown.windows[0].caption, "Java Fehler") << shown;
    EXPECT_TRUE(shown.exited && shown.exitCode == 0) << shown;

    StandinApp unchecked = throwingApp(GetParam(), "no");
    // No answer is passed because no dialog may appear.
    LaunchResult silent = unchecked.run();
    EXPECT_TRUE(silent.windows.empty()) << silent;
    EXPECT_EQ(unchecked.linesAfter("detach "),
              std::vector<std::string>{"result=0 pending=java/lang/IllegalStateException"})
        << unchecked.record();
    ASSERT_TRUE(silent.exited) << silent;
    EXPECT_EQ(silent.exitCode, 0u) << silent;
}

// A printStackTrace that fails half-way: the report shows what it wrote,
// and the second exception goes to the error output.
TEST_P(ExceptionReportCases, ShowsTheTraceWrittenBeforePrintStackTraceFailed) {
    StandinApp app = throwingApp(GetParam(), "Yes", "PrintStackTraceThrows=yes\r\n");
    LaunchResult result = app.run({}, {"click:2"});

    ASSERT_EQ(result.windows.size(), 1u) << result << "\nrecord:\n" << app.record();
    expectReportDialog(result.windows[0], "java.lang.IllegalStateException: Kaputt\r\n", result);
    // ExceptionDescribe is the JNI call that prints the pending exception to the error output. The
    // comparison demands exactly one such call, so the first exception must not be printed this
    // way as well.
    EXPECT_EQ(app.linesAfter("exceptiondescribe "), std::vector<std::string>{"java/lang/IllegalStateException"})
        << app.record();
    ASSERT_TRUE(result.exited) << result;
    // Stop keeps its meaning when the trace is incomplete.
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

// A throwable whose printStackTrace writes nothing: there is nothing to
// report, so no dialog, and the run goes on as after Ignore (the exception
// cleared, the thread detached, exit code 0).
TEST_P(ExceptionReportCases, EmptyStackTraceShowsNothingAndCountsAsIgnore) {
    StandinApp app = throwingApp(GetParam(), "Yes", "EmptyStackTrace=yes\r\n");
    // The answer is Stop although no dialog is expected: if one did appear, the run would end with
    // -1 instead of 0, and an "exit" line would be recorded.
    LaunchResult result = app.run({}, {"click:2"});

    EXPECT_TRUE(result.windows.empty()) << result;
    // Shows that the dialog is absent because the trace was empty, not because the launcher never
    // called printStackTrace. What follows the prefix is the signature of the method called.
    EXPECT_EQ(app.linesAfter("call CallVoidMethodV java/lang/IllegalStateException.printStackTrace"),
              std::vector<std::string>{"(Ljava/io/PrintStream;)V"})
        << "the trace was asked for\n" << app.record();
    EXPECT_EQ(app.linesAfter("exceptionclear "), std::vector<std::string>{"java/lang/IllegalStateException"})
        << app.record();
    // No System.exit: the launcher reaches its normal end, and the detach below has no exception
    // pending.
    EXPECT_EQ(app.linesAfter("exit "), std::vector<std::string>{}) << app.record();
    EXPECT_EQ(app.linesAfter("detach "), std::vector<std::string>{"result=0"}) << app.record();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ExceptionReportCases, testing::Values(Arch::x86, Arch::x64),
                         archCaseName);
INSTANTIATE_TEST_SUITE_P(Arm64, ExceptionReportCases, testing::Values(Arch::arm64),
                         archCaseName);

}  // namespace
}  // namespace e2e
