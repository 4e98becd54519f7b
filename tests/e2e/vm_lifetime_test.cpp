// When the launcher destroys the VM: after a normal run on the main thread
// (once the launcher thread has detached), for a service on the launcher
// thread that created it, and never when there is no VM to destroy
// (creation failed) or the program ended the process itself.
#include <gtest/gtest.h>

#include "standin_app.h"

namespace e2e {
namespace {

const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it

struct LifetimeCase {
    const char* name;
    const char* application;  // lines of [Application]
    const char* standin;      // standin.ini keys
    std::vector<std::string> answers;
    std::uint32_t exitCode;
    std::vector<std::string> destroyCalls;  // "<wait> thread=creator|other", one per DestroyJavaVM
    const char* detach = "detach result=0";  // the launcher thread's detach after main
};

const LifetimeCase kCases[] = {
    {"NormalRunOnTheMainThread", "", "", {}, 0, {"0 thread=other"}},
    {"ServiceOnTheLauncherThread", "Application Type=service\r\n", "", {}, 0, {"0 thread=creator"}},
    {"NotAfterAFailedCreation", "", "CreateResult=-1\r\n", {"click:1"}, kFailureExitCode, {}},
    {"NotAfterTheProgramEndedTheProcess", "", "MainExitCode=3\r\n", {}, 3, {}},
    // main returned, but the launcher thread could not detach: a DestroyJavaVM
    // on the main thread would wait for that thread for ever, so the thread
    // destroys the VM itself, and the run is a failure without a message.
    {"DetachFailedOnTheLauncherThread", "", "DetachResult=-1\r\n", {}, kFailureExitCode, {"0 thread=creator"},
     "detach result=-1"},
};

class VmLifetime : public testing::TestWithParam<std::tuple<Arch, LifetimeCase>> {};

TEST_P(VmLifetime, DestroyJavaVmWhereTheLauncherMustCallIt) {
    const LifetimeCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()),
                   std::string("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n[Application]\r\n") +
                       c.application + "\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                   c.standin);

    LaunchResult result = app.run({}, c.answers);

    EXPECT_EQ(result.windows.size(), c.answers.size()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, c.exitCode) << result;
    StandinRecord record = app.standinRecord();
    EXPECT_EQ(record.destroyCalls(), c.destroyCalls) << record.text();
    if (!c.destroyCalls.empty()) {
        // Only once main has returned and the launcher thread has let go of the VM.
        EXPECT_GE(record.lineOf(c.detach), 0) << record.text();
        EXPECT_LT(record.lineOf("return com/example/App.main"), record.lineOf(c.detach)) << record.text();
        EXPECT_LT(record.lineOf(c.detach), record.lineOf("destroyvm wait=")) << record.text();
        EXPECT_EQ(record.linesAfter("destroyvm result="), std::vector<std::string>{"0"}) << record.text();
    }
}

INSTANTIATE_TEST_SUITE_P(BothArchs, VmLifetime,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kCases)),
                         [](const testing::TestParamInfo<VmLifetime::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
