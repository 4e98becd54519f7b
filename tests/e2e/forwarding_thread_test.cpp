// Single instance: the thread that forwards a later start's arguments to
// secondaryMain stays attached to the VM where the settings admit IBM
// runtimes, and detaches otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "single_instance_app.h"

namespace e2e {
namespace {
struct ProviderCase {
    const char* name;
    const char* provider;  // "VM Provider"
    bool staysAttached;    // IBM runtimes allowed or preferred
};

const ProviderCase kProviders[] = {
    {"Ibm", "IBM", true},
    {"FavorIbm", "favor_ibm", true},
    {"Any", "Any", true},
    {"FavorSun", "favor_sun", true},
    {"Jrockit", "jrockit", false},
    {"Absent", "", false},
};

class ForwardingThread : public testing::TestWithParam<std::tuple<Arch, ProviderCase>> {};

// Where the settings admit IBM runtimes, a forwarding thread stays attached
// to the VM after its call; otherwise it detaches. The program then ends
// itself (System.exit), as it must where the launcher thread never detaches.
TEST_P(ForwardingThread, StaysAttachedOnlyWhereIbmRuntimesAreAdmitted) {
    const ProviderCase& c = std::get<1>(GetParam());
    SingleInstanceApp app(std::get<0>(GetParam()), "yes",
                          "SecondaryMain=int\r\nSecondaryMainResult=7\r\nMainExitCode=3\r\n", "", "launcher.exe",
                          std::string("VM Provider=") + c.provider + "\r\n");
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall));

    LaunchResult later = runLauncher(app.folder(), {"x"});
    ASSERT_TRUE(later.exited) << later;
    EXPECT_EQ(later.exitCode, 7u) << later;
    // The forwarding thread posts the answer before it would detach: wait
    // for its detach, if it comes, before the program ends.
    if (!c.staysAttached) {
        EXPECT_TRUE(app.waitFor("detach ")) << app.record();
    }
    app.release();
    LaunchResult firstResult = first.get();
    ASSERT_TRUE(firstResult.exited) << firstResult;
    EXPECT_EQ(firstResult.exitCode, 3u) << firstResult;

    // main ends the process inside its call: the launcher thread never
    // detaches, so every detach is the forwarding thread's.
    std::vector<std::string> lines = app.lines();
    auto lineOf = [&](const std::string& prefix) {
        return size_t(std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }) -
                      lines.begin());
    };
    size_t attached = lineOf("attach args=null result=0");
    size_t answered = lineOf("return com/example/App.secondaryMain 7");
    size_t ended = lineOf("exitprocess 3");
    ASSERT_LT(attached, answered) << app.record();
    ASSERT_LT(answered, ended) << app.record();
    EXPECT_EQ(app.count("detach "), c.staysAttached ? 0u : 1u) << app.record();
    if (!c.staysAttached) {
        EXPECT_LT(lineOf("detach result=0"), ended) << app.record();
    }
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ForwardingThread,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kProviders)),
                         [](const testing::TestParamInfo<ForwardingThread::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
