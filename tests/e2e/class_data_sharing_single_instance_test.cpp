// A single-instance application with "Class Data Sharing=auto": the VM's
// end takes a while (it writes the archive, here a delay of the stand-in's
// DestroyJavaVM), and a start in that time runs on its own instead of handing
// its arguments to the instance that is ending.
#include <gtest/gtest.h>

#include "single_instance_app.h"

namespace e2e {
namespace {

class ClassDataSharingSingleInstance : public testing::TestWithParam<Arch> {};

TEST_P(ClassDataSharingSingleInstance, StartDuringTheEndOfTheFirstRunsOnItsOwn) {
    struct Case {
        const char* name;
        const char* runtimeLines;
        bool handsOver;  // the later start reaches the ending first instance
    } cases[] = {
        // Without the key the channel stays open until the VM is gone, as it always did.
        {"without class data sharing", "", true},
        {"with class data sharing", "Class Data Sharing=auto\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleInstanceApp app(GetParam(), "yes", "SecondaryMain=int\r\nSecondaryMainResult=7\r\nDestroyDelayMillis=4000\r\n",
                              "", "launcher.exe", c.runtimeLines);
        app.folder().writeFile("app.jar", "PK jar");
        app.folder().writeFile("jre/release", "JAVA_VERSION=\"17.0.2\"\n");
        fs::create_directories(app.folder().localAppData());

        std::future<LaunchResult> first = app.start({"one"});
        ASSERT_TRUE(app.waitFor(kMainCall)) << app.record();
        app.release();  // main returns: the VM's end begins
        ASSERT_TRUE(app.waitFor(kVmDestroyed)) << app.record();
        std::future<LaunchResult> later = app.start({"two"});

        LaunchResult firstResult = first.get();
        LaunchResult laterResult = later.get();
        ASSERT_TRUE(firstResult.exited && laterResult.exited) << firstResult << laterResult;
        EXPECT_EQ(firstResult.exitCode, 0u) << firstResult;
        std::vector<RecordedCall> mains = callsOf(app, kMainCall);
        if (c.handsOver) {
            EXPECT_EQ(mains.size(), 1u) << app.record();
            EXPECT_EQ(callsOf(app, kSecondaryCall).size(), 1u) << app.record();
            continue;
        }
        EXPECT_EQ(laterResult.exitCode, 0u) << laterResult;
        EXPECT_TRUE(callsOf(app, kSecondaryCall).empty()) << app.record();
        ASSERT_EQ(mains.size(), 2u) << app.record();
        EXPECT_EQ(mains[1].arguments, std::vector<std::string>{"two"});
        EXPECT_EQ(app.count("archive written ok"), 2u) << app.record();
    }
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ClassDataSharingSingleInstance, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
