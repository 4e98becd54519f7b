// A DLL planted beside the launcher, as files land in a downloads folder:
// the runtime's libraries import system DLLs that are no known DLLs
// (winmm.dll among them), and none of those imports may come from the
// launcher's folder. Wine is told to prefer a native winmm.dll wherever
// the loader looks, as Windows takes the first it finds in its search order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "standin_app.h"

namespace e2e {
namespace {

const char kMark[] = "planted-winmm.txt";

class PlantedDll : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
    // The recording winmm.dll, beside the launcher.
    void plant(const AppFolder& app) const {
        fs::copy_file(windowsBuildDir(arch()) / "standin-planted" / "winmm.dll", app.path() / "winmm.dll");
    }
    // Wine takes its own variables from the Unix environment it starts
    // with, not from a Windows parent's block: the probe, and so the
    // launcher it starts, get the override from this process (one test a process).
    void SetUp() override {
        const char* rig = std::getenv("WINEDLLOVERRIDES");
        std::string overrides = rig != nullptr && *rig != '\0' ? std::string(rig) + ";winmm=n,b" : "winmm=n,b";
        setenv("WINEDLLOVERRIDES", overrides.c_str(), 1);
    }
    LaunchOptions options() const { return LaunchOptions(); }
};

// The VM library and the runtime's splash library bind their winmm.dll
// from the system; the planted one never runs, and the start goes on as
// without it (the C runtime in bin still found through Path).
TEST_P(PlantedDll, NeverLoadedWithTheRuntimesLibraries) {
    for (bool nativeSplash : {false, true}) {
        SCOPED_TRACE(nativeSplash ? "with the runtime's splash library" : "VM library");
        std::string settings =
            "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n";
        if (nativeSplash) settings += "[Display]\r\nSplash Screen=splash.bmp\r\nPreffer Native Splash Screen=yes\r\n";
        StandinApp app(arch(), settings, "", kRealisticRuntime);
        if (nativeSplash) app.folder().writeFile("splash.bmp", "BM");
        plant(app.folder());

        LaunchResult result = runLauncher(app.folder(), {}, {}, options());

        ASSERT_TRUE(result.exited) << result;
        EXPECT_EQ(result.exitCode, 0u) << result;
        EXPECT_TRUE(result.windows.empty()) << result;
        EXPECT_EQ(app.mainCalls().size(), 1u) << app.record();
        if (nativeSplash) {
            EXPECT_FALSE(app.linesAfter("splash SplashInit").empty()) << "the splash library was never used\n"
                                                                      << app.record();
        }
        EXPECT_FALSE(fs::exists(app.folder().path() / kMark))
            << "the planted winmm.dll ran inside " << app.folder().readFile(kMark);
    }
}

// The rig itself: the planted DLL does leave its mark when a library in
// its own folder imports it, so its absence above means something.
TEST_P(PlantedDll, LeavesItsMarkWhenTheLoaderTakesIt) {
    StandinApp app(arch(),
                   "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n",
                   "", kRealisticRuntime);
    // Planted in the VM library's own folder, the first the loader searches.
    fs::copy_file(windowsBuildDir(arch()) / "standin-planted" / "winmm.dll",
                  app.folder().path() / "jre" / "bin" / "client" / "winmm.dll");

    LaunchResult result = runLauncher(app.folder(), {}, {}, options());

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_TRUE(fs::exists(app.folder().path() / "jre" / "bin" / "client" / kMark)) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, PlantedDll, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
