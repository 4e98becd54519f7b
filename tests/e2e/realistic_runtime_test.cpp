// A runtime built like a real one: its jvm.dll imports user32, advapi32,
// wsock32, winmm, version and psapi, and its C runtime from the bin folder,
// which the loader searches only because the launcher puts bin on Path.
#include <gtest/gtest.h>

#include "standin_app.h"

namespace e2e {
namespace {

const char kSettings[] =
    "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n";

class RealisticRuntime : public testing::TestWithParam<Arch> {};

TEST_P(RealisticRuntime, RunsWithItsCRuntimeFoundThroughPath) {
    StandinApp app(GetParam(), kSettings, "RecordEnvironment=Path\r\n", kRealisticRuntime);
    LaunchResult result = app.run();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_TRUE(result.windows.empty()) << result;
    EXPECT_EQ(app.mainCalls().size(), 1u) << app.record();
    std::vector<std::string> path = app.linesAfter("environment Path=");
    ASSERT_EQ(path.size(), 1u) << app.record();
    std::string bin = ";" + app.windowsFolder() + "\\jre\\bin";
    ASSERT_GE(path[0].size(), bin.size()) << path[0];
    EXPECT_EQ(path[0].substr(path[0].size() - bin.size()), bin) << path[0];
}

// Without its C runtime the VM library cannot load: the loader's own
// error (126, a module not found) reaches the user.
TEST_P(RealisticRuntime, WithoutItsCRuntimeFailsWithTheLoadersError) {
    StandinApp app(GetParam(), kSettings, "", kRealisticRuntime);
    fs::remove(app.folder().path() / "jre" / "bin" / "standin_crt.dll");
    LaunchResult result = app.run({}, {"click:1"});
    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(),
              "Konnte Java VM Bibliothek: " + app.vmLibrary() + " (Fehlernummer= 126) nicht laden.\n")
        << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 4294967295u) << result;
    EXPECT_TRUE(app.linesAfter("create ").empty()) << app.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, RealisticRuntime, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
