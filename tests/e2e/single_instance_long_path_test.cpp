// Single instance from an executable path too long for a registered
// message's name (255 characters): the channel still works, under a
// shorter name that every start from that path derives alike.
#include <gtest/gtest.h>

#include "single_instance_app.h"

namespace e2e {
namespace {

// A file name long enough that the full Windows path exceeds 257 characters.
std::string longExeName() { return std::string(230, 'l') + ".exe"; }

class SingleInstanceLongPath : public testing::TestWithParam<Arch> {};

TEST_P(SingleInstanceLongPath, LaterStartHandsItsArgumentsOver) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n", "", longExeName());
    ASSERT_GE(windowsPath(app.folder().exePath()).size(), 257u);
    std::future<LaunchResult> first = app.start({"first"});
    ASSERT_TRUE(app.waitFor(kMainCall)) << app.record();

    LaunchResult later = runLauncher(app.folder(), {"second", "Grüße"});
    app.release();
    LaunchResult firstResult = first.get();

    ASSERT_TRUE(later.exited) << later;
    EXPECT_EQ(later.exitCode, 7u) << later << app.record();
    EXPECT_TRUE(later.windows.empty()) << later;
    std::vector<RecordedCall> calls = callsOf(app, kSecondaryCall);
    ASSERT_EQ(calls.size(), 1u) << app.record();
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"second", "Grüße"}));
    EXPECT_EQ(app.count(kVmCreated), 1u) << "a later start creates no VM\n" << app.record();
    EXPECT_TRUE(firstResult.exited && firstResult.exitCode == 0) << firstResult;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, SingleInstanceLongPath, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
