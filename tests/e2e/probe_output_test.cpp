// The support library's reading of the probe's records; no Wine needed.
#include <gtest/gtest.h>

#include "json_value.h"
#include "launcher_run.h"

namespace e2e {
namespace {

// One record to a line, ended by the ordinary "\n" literals; the \n inside the raw "Zeile 1" text
// is a JSON escape and ends nothing. The action refers to its window by handle 131148, and the
// exits are told apart by pid: 332 is the launcher, 400 its child.
const char kBoxRun[] =
    R"({"event":"started","pid":332})" "\n"
    "wine: a line that is not a record\n"
    R"({"event":"window","pid":332,"handle":131148,"owner":0,"caption":"Error","class":"#32770","style":2496135620,)"
    R"("width":326,"height":107,"controls":[)"
    R"({"class":"Static","id":1088,"text":"","style":1342177283,"enabled":true,"visible":true,"icon":true},)"
    R"({"class":"Button","id":7,"text":"Gruppe","style":1342177287,"enabled":true,"visible":true,"icon":false},)"
    R"({"class":"Button","id":1,"text":"OK","style":1342373889,"enabled":true,"visible":true,"icon":false},)"
    R"({"class":"Static","id":65535,"text":"Zeile 1\nGr\u00fc\u00dfe \"x\" \\ \ud834\udd1e","style":1342308480,)"
    R"("enabled":false,"visible":true,"icon":false}]})" "\n"
    R"({"event":"action","handle":131148,"answer":"click:1","ok":true})" "\n"
    R"({"event":"child","pid":400,"parent":332,"image":"launcher64.exe"})" "\n"
    R"({"event":"exit","pid":400,"code":3})" "\n"
    R"({"event":"exit","pid":332,"code":4294967295})" "\n";

TEST(ProbeOutput, ReadsWindowsControlsAndTheFullExitCode) {
    LaunchResult result = parseProbeOutput(kBoxRun);

    EXPECT_EQ(result.pid, 332u);
    ASSERT_EQ(result.windows.size(), 1u);
    const Window& box = result.windows[0];
    EXPECT_TRUE(box.isDialog());
    EXPECT_EQ(box.caption, "Error");
    // Above 2147483647, so it would turn negative if it passed through a signed 32-bit number.
    EXPECT_EQ(box.style, 2496135620u);
    // Comes from the later "action" record, joined to the window through the handle.
    EXPECT_EQ(box.answer, "click:1");
    EXPECT_EQ(box.answerError, "");
    // The text of static 65535, not of the empty icon control 1088 listed before it. The escapes
    // are decoded on the way: the surrogate pair d834 dd1e becomes the single character U+1D11E.
    EXPECT_EQ(box.messageText(), "Zeile 1\nGr\u00fc\u00dfe \"x\" \\ \U0001D11E");
    EXPECT_TRUE(box.showsIcon());
    // Both controls have the class "Button", and only the style differs: 1342177287 is 0x50000007,
    // whose last digit marks a group box, while OK ends in 1, a default push button.
    EXPECT_EQ(box.buttonIds(), std::vector<std::uint32_t>{1}) << "a group box is no button";
    // ASSERT guards the next line, which follows the pointer; control() gives nullptr for an id
    // the window lacks, as the check for id 2 shows.
    ASSERT_NE(box.control(65535), nullptr);
    EXPECT_FALSE(box.control(65535)->enabled);
    EXPECT_EQ(box.control(2), nullptr);

    EXPECT_TRUE(result.exited);
    // The child's exit with code 3 comes first in the output and must not be taken for the
    // launcher's; it goes to otherExits.
    EXPECT_EQ(result.exitCode, 4294967295u);
    ASSERT_EQ(result.otherExits.size(), 1u);
    EXPECT_EQ(result.otherExits[0].pid, 400u);
    EXPECT_EQ(result.otherExits[0].code, 3u);
    EXPECT_FALSE(result.timedOut);
    // A part of the message is enough for a match.
    EXPECT_EQ(result.windowsWithText("Zeile 1").size(), 1u);
    EXPECT_TRUE(result.windowsWithText("nirgends").empty());
}

TEST(ProbeOutput, TimeoutAndStartFailureAreReported) {
    LaunchResult timedOut = parseProbeOutput(
        R"({"event":"started","pid":10})" "\n"
        R"({"event":"window","pid":10,"handle":5,"caption":"Splash","class":"X","controls":[]})" "\n"
        R"({"event":"action","handle":5,"answer":"click:9","ok":false,"error":"no control with this id"})" "\n"
        R"({"event":"timeout","ms":3000,"killed":[10]})" "\n");
    EXPECT_TRUE(timedOut.timedOut);
    // Being killed at the timeout is not an exit: without an "exit" record for the pid, exited
    // stays false and the exit code means nothing.
    EXPECT_FALSE(timedOut.exited);
    ASSERT_EQ(timedOut.windows.size(), 1u);
    EXPECT_EQ(timedOut.windows[0].answerError, "no control with this id");
    EXPECT_FALSE(timedOut.windows[0].isDialog());
    EXPECT_EQ(timedOut.windows[0].messageText(), "");

    LaunchResult notStarted =
        parseProbeOutput(R"({"event":"error","message":"CreateProcessW failed","code":2})" "\n");
    // No "started" record came, so the pid keeps its 0.
    EXPECT_EQ(notStarted.pid, 0u);
    EXPECT_FALSE(notStarted.exited);
    // Message and system error code are joined, the code in brackets.
    EXPECT_EQ(notStarted.startError, "CreateProcessW failed (2)");
    EXPECT_EQ(notStarted.startRetries, 0);

    // Starts Wine could not set up are counted; the one that worked is the launch.
    LaunchResult retried = parseProbeOutput(R"({"event":"startretry","code":1359})" "\n"
                                            R"({"event":"startretry","code":1359})" "\n"
                                            R"({"event":"started","pid":12})" "\n"
                                            R"({"event":"exit","pid":12,"code":0})" "\n");
    EXPECT_EQ(retried.startRetries, 2);
    EXPECT_EQ(retried.pid, 12u);
    EXPECT_TRUE(retried.exited);
    // A failed attempt that is followed by a successful one leaves no error behind, only the
    // count.
    EXPECT_EQ(retried.startError, "");
}

TEST(ProbeOutput, ReadsPlaceStylesAndWindowsThatWent) {
    LaunchResult result = parseProbeOutput(
        R"({"event":"started","pid":7})" "\n"
        R"({"event":"window","pid":7,"handle":11,"class":"SplashScreenWindow","style":2483027968,)"
        R"("exStyle":128,"classStyle":133128,"x":4294967286,"y":390,"width":400,"height":300,"controls":[]})" "\n"
        R"({"event":"gone","handle":11,"running":true})" "\n"
        R"({"event":"window","pid":7,"handle":12,"class":"#32770","x":5,"y":6,"controls":[]})" "\n"
        R"({"event":"gone","handle":12,"running":false})" "\n"
        R"({"event":"exit","pid":7,"code":0})" "\n");

    ASSERT_EQ(result.windows.size(), 2u);
    const Window& splash = result.windows[0];
    EXPECT_EQ(splash.exStyle, 0x80u);
    // 133128 in decimal, as the record has it.
    EXPECT_EQ(splash.classStyle, 0x20808u);
    // 4294967286 is 10 less than 2 to the power of 32, hence -10.
    EXPECT_EQ(splash.x, -10) << "negative coordinates arrive as their 32-bit pattern";
    EXPECT_EQ(splash.y, 390);
    EXPECT_TRUE(splash.gone);
    // Counts the "window" records read up to the "gone" record. The splash went after one; the
    // box, whose record follows the second window, gets 2. This is how a test can tell whether a
    // splash closed before a later box appeared.
    EXPECT_EQ(splash.windowsShownBeforeGone, 1u) << "gone before the second window showed";
    EXPECT_TRUE(splash.processRunningWhenGone);
    const Window& box = result.windows[1];
    EXPECT_TRUE(box.gone);
    EXPECT_EQ(box.windowsShownBeforeGone, 2u);
    // Here the window vanished with its process, which is different from being closed by a
    // launcher that still runs.
    EXPECT_FALSE(box.processRunningWhenGone);
    EXPECT_EQ(box.exStyle, 0u) << "absent fields read as 0";

    LaunchResult stillThere = parseProbeOutput(
        R"({"event":"started","pid":7})" "\n"
        R"({"event":"window","pid":7,"handle":11,"class":"SplashScreenWindow","controls":[]})" "\n"
        R"({"event":"gone","handle":99,"running":true})" "\n");
    ASSERT_EQ(stillThere.windows.size(), 1u);
    // Handle 99 matches no window, so the record changes nothing.
    EXPECT_FALSE(stillThere.windows[0].gone) << "another window's record";
}

// A window may close while the probe reads it (a splash screen the moment
// main returns): what the probe reports is the window as it was, not the
// empty fields of a window that is no more.
TEST(ProbeOutput, WindowDestroyedWhileReadIsReportedAsItWas) {
    AppFolder app(Arch::x64);
    fs::copy_file(windowsBuildDir(Arch::x64) / "tests/e2e/programs/probe/vanishing-window.exe", app.exePath(),
                  fs::copy_options::overwrite_existing);
    LaunchResult result = runLauncher(app);
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    ASSERT_EQ(result.windows.size(), 1u) << result;
    const Window& window = result.windows[0];
    EXPECT_EQ(window.className, "VanishingWindow") << result;
    EXPECT_EQ(window.caption, "vanishing") << result;
    EXPECT_EQ(window.width, 120u) << result;
    EXPECT_TRUE(window.gone) << result;
}

// The first program of a Wine session starts Wine's services, which are its
// children by their parent ids and outlive it. The probe ends once the
// program and its own children have ended, whatever of the Windows folder
// still runs: here a ping of 45 seconds, well past the probe's time.
class ProbeEnd : public testing::TestWithParam<Arch> {};

TEST_P(ProbeEnd, WaitsForTheProgramsOwnChildrenNotForSystemPrograms) {
    AppFolder app(GetParam());
    fs::copy_file(windowsBuildDir(GetParam()) / "tests/e2e/programs/probe/leaves-system-process.exe", app.exePath(),
                  fs::copy_options::overwrite_existing);
    LaunchOptions options;
    options.timeout = std::chrono::seconds(30);
    LaunchResult result = runLauncher(app, {}, {}, options);
    EXPECT_FALSE(result.timedOut) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    ASSERT_EQ(result.otherExits.size(), 1u) << "its own child, and only that\n" << result;
    EXPECT_EQ(result.otherExits[0].code, 7u) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ProbeEnd, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

TEST(JsonValue, RejectsBrokenText) {
    JsonValue value;
    // In turn: nothing at all, an open object, a missing value, a trailing comma, an open array,
    // an unknown escape, and text after the end of a complete value.
    for (const char* text : {"", "{", R"({"a":})", R"({"a":1,})", R"(["x")", R"({"a":"\q"})", R"({"a":1} x)"})
        EXPECT_FALSE(JsonValue::parse(text, value)) << text;
    // Blanks around and inside the text are allowed. The same object was used for the failed
    // attempts, so the checks below also show that they leave nothing in the way.
    ASSERT_TRUE(JsonValue::parse(R"( {"a" : [1, true, null, "s"], "b": {}} )", value));
    EXPECT_EQ(value["a"].items().size(), 4u);
    EXPECT_EQ(value["a"].items()[0].number(), 1u);
    EXPECT_TRUE(value["a"].items()[1].flag());
    EXPECT_EQ(value["a"].items()[2].kind(), JsonValue::Kind::Null);
    EXPECT_TRUE(value["b"].isObject());
    EXPECT_FALSE(value.has("c"));
    // Reading a missing key is allowed and gives an empty text, so optional fields can be read
    // without asking has() first.
    EXPECT_EQ(value["c"].text(), "");
}

TEST(CommandLine, QuotesThePathAndArgumentsThatNeedIt) {
    AppFolder app(Arch::x64, "My App.exe");
    // The plain argument stays bare, the one with a space is quoted, and the empty one becomes a
    // pair of quotes, without which it would vanish from the command line.
    EXPECT_EQ(commandLineFor(app, {"-nosplash", "a b", ""}),
              "\"" + windowsPath(app.exePath()) + "\" -nosplash \"a b\" \"\"");
    // Wine shows the Unix root as drive Z:.
    EXPECT_EQ(windowsPath("/srv/app/x.exe"), "Z:\\srv\\app\\x.exe");
    // Only the extension changes, so the space in the exe's name is kept.
    EXPECT_EQ(app.settingsPath().filename(), "My App.ini");
}

}  // namespace
}  // namespace e2e
