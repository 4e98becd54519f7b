// Single instance from an executable path too long for a registered
// message's name (255 characters): the channel still works, under a
// shorter name that every start from that path derives alike. (Before, the
// later start handed over to nobody and ended with 0.)
#include <gtest/gtest.h>

#include "single_instance_app.h"

namespace e2e {
namespace {

// The full Windows path of the exe: 257 characters, too long for a
// registered message's name (255), short enough for Wine to start it
// (CreateProcessW refuses 260 or more).
const size_t kExePathLength = 257;

// AppFolder's folders are named launcher-e2e-XXXXXX/app in the temp folder.
std::string longExeName() {
    size_t folder = windowsPath(fs::temp_directory_path() / "launcher-e2e-XXXXXX" / "app").size() + 1;
    return std::string(kExePathLength - folder - 4, 'l') + ".exe";
}

class SingleInstanceLongPath : public testing::TestWithParam<Arch> {};

TEST_P(SingleInstanceLongPath, LaterStartHandsItsArgumentsOver) {
    SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\n", "", longExeName());
    ASSERT_EQ(windowsPath(app.folder().exePath()).size(), kExePathLength);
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
