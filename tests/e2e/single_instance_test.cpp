// Single instance: a later start of the same executable hands its arguments
// to the running program's secondaryMain and ends with its answer, or runs
// on its own where the settings ask for no channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "arch_cases.h"
#include "single_instance_app.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

bool isReady(std::future<LaunchResult>& launch) { return launch.wait_for(0s) == std::future_status::ready; }

// The 32-bit build runs through qemu-user here, which cannot keep a Wine
// process alive while several of its threads wake at once: a plain 32-bit
// program whose two threads wait on one event crashes it ("uncaught target
// signal 11"). Many hand-overs at once are such a case in the first
// instance, so they are shown with the 64-bit build, whose channel code is
// the same.
// Several 32-bit processes and threads waking at once crash qemu-user's
// 32-bit Wine ("uncaught target signal"), the more often the more there
// are: under qemu the x86 build takes as many starts at once as it
// survives reliably here.
int startsAtOnce(Arch arch, int wanted, int underQemu) { return arch == Arch::x86 ? underQemu : wanted; }

class SingleInstance : public testing::TestWithParam<Arch> {};

// "yes" founds the channel; "Yes", as any other value, runs every start on its own.
TEST_P(SingleInstance, OnlyLowerCaseYesHandsOver) {
    SingleInstanceApp handing(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n");
    SingleInstanceApp separate(GetParam(), "Yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n");
    std::future<LaunchResult> firsts[] = {handing.start({"first"}), separate.start({"first"})};
    ASSERT_TRUE(handing.waitFor(kMainCall));
    ASSERT_TRUE(separate.waitFor(kMainCall));

    std::future<LaunchResult> second = separate.start({"second"});
    LaunchResult handedOver = runLauncher(handing.folder(), {"second"});
    EXPECT_TRUE(separate.waitFor(kMainCall, 2)) << "with \"Yes\" a later start runs its own main";
    EXPECT_EQ(handing.count(kVmDestroyed), 0u) << "the start that handed over destroyed a VM\n" << handing.record();
    handing.release();
    separate.release();
    LaunchResult separateSecond = second.get();

    ASSERT_TRUE(handedOver.exited) << handedOver;
    EXPECT_EQ(handedOver.exitCode, 7u) << handedOver;
    EXPECT_EQ(handing.count(kVmCreated), 1u) << handing.record();
    ASSERT_EQ(callsOf(handing, kSecondaryCall).size(), 1u) << handing.record();
    EXPECT_EQ(callsOf(handing, kSecondaryCall)[0].arguments, std::vector<std::string>{"second"});

    ASSERT_TRUE(separateSecond.exited) << separateSecond;
    EXPECT_EQ(separateSecond.exitCode, 0u) << separateSecond;
    EXPECT_EQ(separate.count(kVmCreated), 2u) << separate.record();
    EXPECT_TRUE(callsOf(separate, kSecondaryCall).empty()) << separate.record();
    for (auto& first : firsts) {
        LaunchResult result = first.get();
        EXPECT_TRUE(result.exited && result.exitCode == 0) << result;
    }
    EXPECT_EQ(handing.count(kVmDestroyed), 1u) << "only the first instance destroys its VM\n" << handing.record();
    EXPECT_EQ(separate.count(kVmDestroyed), 2u) << separate.record();
}

// A main module's class is known only once the helper has loaded it (here
// from the module's MainClass attribute): a later start's arguments reach
// that class's secondaryMain, not the "Main Class" the settings also name.
TEST_P(SingleInstance, HandOverReachesTheMainModulesClass) {
    SingleInstanceApp app(GetParam(), "yes", "Modules=app:com.example.ModMain\r\nSecondaryMain=int\r\nSecondaryMainResult=7\r\n",
                          "", "launcher.exe", "Main Module=app\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor("call CallStaticVoidMethodV com/example/ModMain.main(")) << app.record();

    LaunchResult second = runLauncher(app.folder(), {"second"});
    app.release();
    LaunchResult firstResult = first.get();

    ASSERT_TRUE(second.exited) << second;
    EXPECT_EQ(second.exitCode, 7u) << second;
    std::vector<RecordedCall> calls = callsOf(app, "com/example/ModMain.secondaryMain(");
    ASSERT_EQ(calls.size(), 1u) << app.record();
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"second"});
    EXPECT_EQ(app.count("com/example/App."), 0u) << app.record();
    EXPECT_TRUE(firstResult.exited && firstResult.exitCode == 0) << firstResult;
}

// The int form answers with what it returns (7 here); an empty argument
// ends the list, no arguments at all arrive as one empty string, and a list
// too long for the block is not handed over.
TEST_P(SingleInstance, IntFormEndsTheLaterStartWithItsResult) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall));

    const std::vector<std::vector<std::string>> given = {{"a b", "Grüße", "-nosplash"}, {}, {"x", "", "y"}};
    const std::vector<std::vector<std::string>> delivered = {{"a b", "Grüße", "-nosplash"}, {""}, {"x"}};
    for (const auto& arguments : given) {
        LaunchResult later = runLauncher(app.folder(), arguments);
        ASSERT_TRUE(later.exited) << later;
        EXPECT_EQ(later.exitCode, 7u) << later;
        EXPECT_TRUE(later.windows.empty()) << later;
    }
    // 2 * 519 + 2 + 2 bytes do not fit into the block: -1, without a message.
    LaunchResult tooLong = runLauncher(app.folder(), {std::string(519, 'x')});
    ASSERT_TRUE(tooLong.exited) << tooLong;
    EXPECT_EQ(tooLong.exitCode, kFailureExitCode) << tooLong;
    EXPECT_TRUE(tooLong.windows.empty()) << tooLong;
    app.release();
    LaunchResult firstResult = first.get();

    EXPECT_TRUE(firstResult.exited && firstResult.exitCode == 0) << firstResult;
    EXPECT_EQ(app.count(kVmCreated), 1u) << "a later start creates no VM\n" << app.record();
    std::vector<RecordedCall> calls = callsOf(app, kSecondaryCall);
    ASSERT_EQ(calls.size(), delivered.size()) << app.record();
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].arguments, delivered[i]) << app.record();
    EXPECT_EQ(app.count("return com/example/App.secondaryMain 7"), delivered.size()) << app.record();
}

// The void form answers 0 before it runs: the later start is gone while
// secondaryMain still works.
TEST_P(SingleInstance, VoidFormEndsTheLaterStartWithZeroBeforeItRuns) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=void\r\nSecondaryMainRunMillis=60000\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall));

    LaunchResult later = runLauncher(app.folder(), {"file.txt"});

    ASSERT_TRUE(later.exited) << later;
    EXPECT_EQ(later.exitCode, 0u) << later;
    std::vector<RecordedCall> calls = callsOf(app, kSecondaryCall);
    ASSERT_EQ(calls.size(), 1u) << app.record();
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"file.txt"});
    EXPECT_EQ(app.count("return com/example/App.secondaryMain"), 0u) << "secondaryMain was still running\n"
                                                                     << app.record();
    app.release();
    first.get();
}

// A later start that comes while the first is still creating its VM is
// delivered, and so answered, only once main has been called.
TEST_P(SingleInstance, StartBeforeMainIsAnsweredAfterMainHasStarted) {
    SingleInstanceApp app(GetParam(), "yes",
                          "SecondaryMain=int\r\nSecondaryMainResult=7\r\nCreateDelayMillis=5000\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kVmCreated));
    std::future<LaunchResult> later = app.start({"early"});

    // The VM takes five seconds to start: the later start hands over in that
    // time, and its delivery must wait for main.
    LaunchResult laterResult = later.get();
    app.release();
    first.get();

    ASSERT_TRUE(laterResult.exited) << laterResult;
    EXPECT_EQ(laterResult.exitCode, 7u) << laterResult;
    std::vector<RecordedCall> mains = callsOf(app, kMainCall);
    std::vector<RecordedCall> secondaries = callsOf(app, kSecondaryCall);
    ASSERT_EQ(mains.size(), 1u) << app.record();
    ASSERT_EQ(secondaries.size(), 1u) << app.record();
    // The started signal comes right before main is called, after its lookup:
    // nothing of the hand-over may reach the VM before that lookup.
    std::vector<std::string> lines = app.lines();
    auto lineOf = [&](const std::string& prefix) {
        return size_t(std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }) -
                      lines.begin());
    };
    size_t mainLookup = lineOf("getstaticmethodid com/example/App.main(");
    size_t firstAttach = lineOf("attach ");
    ASSERT_LT(mainLookup, lines.size()) << app.record();
    ASSERT_LT(firstAttach, lines.size()) << app.record();
    EXPECT_GT(firstAttach, mainLookup) << "the forwarding thread touched the VM before main\n" << app.record();
    EXPECT_GT(secondaries[0].line, mainLookup) << app.record();
    EXPECT_EQ(secondaries[0].arguments, std::vector<std::string>{"early"});
}

// Later starts at once (twenty, two under qemu) while the program runs: each delivers
// exactly its own arguments and ends with its own answer (the int form
// returns the number in its first argument).
TEST_P(SingleInstance, LaterStartsAtOnceEachDeliverTheirOwnArgumentsAndGetTheirOwnAnswer) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainAnswersArgument=yes\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall));

    const int starts = startsAtOnce(GetParam(), 20, 2);
    std::vector<std::future<LaunchResult>> launches;
    for (int i = 1; i <= starts; ++i) launches.push_back(app.start({std::to_string(i), "tag-" + std::to_string(i)}));
    for (int i = 1; i <= starts; ++i) {
        LaunchResult result = launches[i - 1].get();
        ASSERT_TRUE(result.exited) << "start " << i << ": " << result;
        EXPECT_EQ(result.exitCode, std::uint32_t(i)) << "start " << i << " got another start's answer\n" << result;
        EXPECT_TRUE(result.windows.empty()) << result;
    }
    app.release();
    LaunchResult firstResult = first.get();
    EXPECT_TRUE(firstResult.exited && firstResult.exitCode == 0) << firstResult;

    EXPECT_EQ(app.count(kVmCreated), 1u) << app.record();
    std::vector<std::string> delivered;
    for (const RecordedCall& call : callsOf(app, kSecondaryCall)) {
        ASSERT_EQ(call.arguments.size(), 2u) << app.record();
        EXPECT_EQ(call.arguments[1], "tag-" + call.arguments[0]) << "arguments of two starts mixed\n" << app.record();
        delivered.push_back(call.arguments[0]);
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= starts; ++i) expected.push_back(std::to_string(i));
    std::sort(delivered.begin(), delivered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(delivered, expected) << "every later start delivered once, none lost\n" << app.record();
}

// Several starts at once (six, two under qemu) with none running yet: while one founds the
// channel, the others wait for it instead of failing, then hand over.
TEST_P(SingleInstance, StartsAtOnceWithNoneRunningFindTheChannelOnceItIsFounded) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainAnswersArgument=yes\r\n");
    const int starts = startsAtOnce(GetParam(), 6, 2);
    std::vector<std::future<LaunchResult>> launches;
    for (int i = 1; i <= starts; ++i) launches.push_back(app.start({std::to_string(i)}));

    // All but the first instance end once they are answered.
    auto deadline = std::chrono::steady_clock::now() + 240s;
    auto readyCount = [&] { return std::count_if(launches.begin(), launches.end(), isReady); };
    while (readyCount() < starts - 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    app.release();

    int firstNumber = 0;
    for (int i = 1; i <= starts; ++i) {
        LaunchResult result = launches[i - 1].get();
        ASSERT_TRUE(result.exited) << "start " << i << ": " << result;
        if (result.exitCode == 0 && firstNumber == 0) firstNumber = i;
        else EXPECT_EQ(result.exitCode, std::uint32_t(i)) << "start " << i << ": " << result;
    }
    std::vector<RecordedCall> mains = callsOf(app, kMainCall);
    ASSERT_EQ(mains.size(), 1u) << app.record();
    EXPECT_EQ(mains[0].arguments, std::vector<std::string>{std::to_string(firstNumber)});
    EXPECT_EQ(callsOf(app, kSecondaryCall).size(), size_t(starts - 1)) << app.record();
}

// The first instance ends without answering (no secondaryMain) and with the
// exit code 259, which is also the code of a running process: the later
// start still sees the end and passes the code on.
TEST_P(SingleInstance, LaterStartEndsWithTheExitCodeOfAFirstInstanceThatNeverAnswers) {
    SingleInstanceApp app(GetParam(), "yes", "MainExitCode=259\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall));
    std::future<LaunchResult> later = app.start({"unanswered"});
    // Delivery finds no secondaryMain; then the program ends.
    ASSERT_TRUE(app.waitFor("getstaticmethodid com/example/App.secondaryMain([Ljava/lang/String;)I"));
    app.release();

    LaunchResult firstResult = first.get();
    LaunchResult laterResult = later.get();
    ASSERT_TRUE(firstResult.exited) << firstResult;
    EXPECT_EQ(firstResult.exitCode, 259u) << firstResult;
    ASSERT_TRUE(laterResult.exited) << laterResult;
    EXPECT_EQ(laterResult.exitCode, 259u) << laterResult;
}

// An int secondaryMain that throws is no success: the later start ends with -1.
TEST_P(SingleInstance, IntFormThatThrowsEndsTheLaterStartWithMinusOne) {
    SingleInstanceApp app(GetParam(), "yes",
                          "SecondaryMain=int\r\nSecondaryMainResult=7\r\n"
                          "SecondaryMainThrows=java.lang.IllegalStateException\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall));
    LaunchResult later = runLauncher(app.folder(), {"x"});
    app.release();
    first.get();

    ASSERT_TRUE(later.exited) << later;
    EXPECT_EQ(later.exitCode, kFailureExitCode) << later;
    EXPECT_EQ(app.count("exceptiondescribe java/lang/IllegalStateException"), 1u) << app.record();
}

// A block whose listener thread has ended, as a first instance that can no
// longer take hand-overs leaves it (the probe founds and holds it): the
// later start cannot hand over and ends with -1, without a message and
// without a VM of its own.
TEST_P(SingleInstance, LaterStartThatCannotHandOverEndsWithMinusOne) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n");
    std::string name = windowsPath(app.folder().exePath());
    std::replace(name.begin(), name.end(), '\\', '_');
    const fs::path hold = app.folder().path() / "channel-held";
    std::future<ProcessResult> holder = std::async(std::launch::async, [&] {
        return runProcess(withWine(GetParam(), {probeExe(GetParam()).string(), "channel", name, windowsPath(hold)}),
                          180s);
    });
    struct Release {
        const fs::path& hold;
        std::future<ProcessResult>& holder;
        ~Release() {
            // Until the probe has made the file, deleting it would not end it.
            while (holder.valid() && holder.wait_for(100ms) != std::future_status::ready) {
                std::error_code ignored;
                fs::remove(hold, ignored);
            }
        }
    } release{hold, holder};
    auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!fs::exists(hold) && holder.wait_for(0s) != std::future_status::ready && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(hold)) << "the probe founded no block";

    LaunchResult later = runLauncher(app.folder(), {"x"});

    ASSERT_TRUE(later.exited) << later;
    EXPECT_EQ(later.exitCode, kFailureExitCode) << later;
    EXPECT_TRUE(later.windows.empty()) << later;
    EXPECT_EQ(app.count(kVmCreated), 0u) << "the later start ran a VM of its own\n" << app.record();
    fs::remove(hold);
    ProcessResult held = holder.get();
    EXPECT_EQ(held.exitStatus, 0) << held.output;
    EXPECT_NE(held.output.find("\"event\":\"channel\""), std::string::npos) << held.output;
}

// Once the first instance has ended, the next start founds a new channel
// and runs main itself.
TEST_P(SingleInstance, StartAfterTheFirstHasEndedFoundsANewChannel) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n");
    app.release();  // main returns at once
    LaunchResult first = runLauncher(app.folder(), {"one"});
    LaunchResult next = runLauncher(app.folder(), {"two"});

    ASSERT_TRUE(first.exited && next.exited) << first << next;
    EXPECT_EQ(first.exitCode, 0u) << first;
    EXPECT_EQ(next.exitCode, 0u) << next;
    std::vector<RecordedCall> mains = callsOf(app, kMainCall);
    ASSERT_EQ(mains.size(), 2u) << app.record();
    EXPECT_EQ(mains[1].arguments, std::vector<std::string>{"two"});
    EXPECT_TRUE(callsOf(app, kSecondaryCall).empty()) << app.record();
}

// A service runs every start on its own, whatever "Single Instance" says.
TEST_P(SingleInstance, ServiceNeverUsesTheChannel) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n",
                          "Application Type=service\r\n");
    std::future<LaunchResult> first = app.start({"one"});
    ASSERT_TRUE(app.waitFor(kMainCall));
    std::future<LaunchResult> second = app.start({"two"});
    EXPECT_TRUE(app.waitFor(kMainCall, 2)) << app.record();
    app.release();

    for (auto* launch : {&first, &second}) {
        LaunchResult result = launch->get();
        EXPECT_TRUE(result.exited && result.exitCode == 0) << result;
    }
    EXPECT_EQ(app.count(kVmCreated), 2u) << app.record();
    EXPECT_EQ(app.count("attach "), 0u) << app.record();
    EXPECT_TRUE(callsOf(app, kSecondaryCall).empty()) << app.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, SingleInstance, testing::Values(Arch::x86, Arch::x64), archCaseName);
INSTANTIATE_TEST_SUITE_P(Arm64, SingleInstance, testing::Values(Arch::arm64), archCaseName);

}  // namespace
}  // namespace e2e
