// The runtime's own splash library, through the stand-in's record.
#include <gtest/gtest.h>

#include <thread>

#include "screen_capture.h"
#include "splash_test_support.h"

namespace e2e {
namespace splash {
namespace {

using namespace std::chrono_literals;

class NativeSplash : public Splash {};

// Preferred ("yes", any case) and present: the runtime shows the image, no
// window of the launcher's own; SplashClose runs once, after main.
TEST_P(NativeSplash, PreferredAndPresent) {
    SplashApp app(GetParam());
    writeSolidImage(app.path("splash.png"), 64, 48, {0x70, 0x70, 0x10});
    std::string image = app.windowsName("splash.png");
    app.writeSettings("Splash Screen=" + image + "\r\nPreffer Native Splash Screen=yes\r\n");
    app.writeStandin(kSlowMain);

    LaunchResult result = app.run();

    EXPECT_TRUE(result.windows.empty()) << "no window of the launcher's own\n" << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    std::vector<std::string> lines = app.record();
    int library = app.lineOf("load " + app.windowsName("jre\\bin\\splashscreen.dll"));
    ASSERT_GE(library, 0) << app.recordText();
    // Exactly these lines, in this order, right after the library loaded.
    const std::vector<std::string> expected = {"splash SplashInit", "splash SplashLoadFile", "param[0]=" + image,
                                               "splash SplashSetFileJarName", "param[0]=" + image, "param[1]="};
    ASSERT_GE(lines.size(), static_cast<size_t>(library) + 1 + expected.size()) << app.recordText();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + library + 1, lines.begin() + library + 1 + expected.size()),
              expected)
        << app.recordText();
    EXPECT_LT(library, app.lineOf("load " + app.windowsName("jre\\bin\\client\\jvm.dll")))
        << "the splash starts before the VM library is loaded\n" << app.recordText();
    EXPECT_EQ(app.count("splash SplashClose"), 1u) << app.recordText();
    EXPECT_GT(app.lineOf("splash SplashClose"), app.lineOf("return com/example/App.main")) << app.recordText();
}

// A VM that cannot be created: the run closes the native splash, the
// launcher's end would again; it runs once.
TEST_P(NativeSplash, ClosedOnceAfterAFailedStart) {
    SplashApp app(GetParam());
    writeSolidImage(app.path("splash.png"), 64, 48, {0x70, 0x70, 0x10});
    app.writeSettings("Splash Screen=" + app.windowsName("splash.png") + "\r\nPreffer Native Splash Screen=YES\r\n");
    app.writeStandin("CreateResult=-6\r\n");

    LaunchResult result = app.run({}, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_NE(result.windows[0].messageText().find("JNI Fehler"), std::string::npos) << result;
    EXPECT_EQ(result.windows[0].owner, 0u) << "no window of the launcher's own to own it\n" << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    EXPECT_EQ(app.count("splash SplashInit"), 1u) << app.recordText();
    EXPECT_EQ(app.count("splash SplashClose"), 1u) << app.recordText();
}

// Preferred but the runtime has no splash library: the own window instead.
TEST_P(NativeSplash, PreferredButAbsent) {
    SplashApp app(GetParam());
    app.removeNativeLibrary();
    writeSolidImage(app.path("splash.jpg"), 70, 50, {0x70, 0x70, 0x10});
    app.writeSettings("Splash Screen=" + app.windowsName("splash.jpg") + "\r\nPreffer Native Splash Screen=Yes\r\n");
    app.writeStandin(kMainAfterSplash);

    LaunchResult result = app.run();

    std::vector<const Window*> splash = splashWindows(result);
    ASSERT_EQ(splash.size(), 1u) << result;
    EXPECT_EQ(splash[0]->width, 70u) << result;
    EXPECT_EQ(splash[0]->height, 50u) << result;
    EXPECT_TRUE(splash[0]->gone) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_EQ(app.count("splash "), 0u) << app.recordText();
    EXPECT_EQ(app.recordText().find("splashscreen.dll"), std::string::npos) << app.recordText();
}

// Preferred, but the library lacks an entry point (SplashSetFileJarName, as
// in older runtimes): none of it is called, the own window shows instead,
// and the library's SplashClose still runs once at the end, also after a
// start that fails, whose run and end would each close it.
TEST_P(NativeSplash, LibraryWithoutAnEntryPointFallsBackToTheOwnWindow) {
    for (bool failedStart : {false, true}) {
        SplashApp app(GetParam());
        app.useNativeLibraryVariant("no-jar-name");
        writeSolidImage(app.path("splash.png"), 66, 44, {0x70, 0x70, 0x10});
        app.writeSettings("Splash Screen=" + app.windowsName("splash.png") + "\r\nPreffer Native Splash Screen=yes\r\n");
        app.writeStandin(failedStart ? "CreateWaitsForWindow=SplashScreenWindow\r\nCreateResult=-6\r\n"
                                     : kMainAfterSplash);

        // The box of a failed start may be seen before the splash window or
        // after it (the probe reads windows from the top): both get OK, which
        // the window without buttons cannot take.
        LaunchResult result = failedStart ? app.run({}, {"click:1", "click:1"}) : app.run();

        std::vector<const Window*> splash = splashWindows(result);
        ASSERT_EQ(splash.size(), 1u) << result;
        EXPECT_EQ(splash[0]->width, 66u) << result;
        EXPECT_EQ(splash[0]->height, 44u) << result;
        EXPECT_TRUE(splash[0]->gone) << result;
        ASSERT_TRUE(result.exited) << result;
        EXPECT_EQ(result.exitCode, failedStart ? kFailureExitCode : 0u) << result;
        EXPECT_GE(app.lineOf("load " + app.windowsName("jre\\bin\\splashscreen.dll")), 0) << app.recordText();
        EXPECT_EQ(app.count("splash SplashInit"), 0u) << app.recordText();
        EXPECT_EQ(app.count("splash SplashLoadFile"), 0u) << app.recordText();
        EXPECT_EQ(app.count("splash SplashClose"), 1u) << app.recordText();
        if (failedStart) {
            std::vector<const Window*> boxes = result.windowsWithText("JNI Fehler");
            ASSERT_EQ(boxes.size(), 1u) << result;
            EXPECT_EQ(boxes[0]->answerError, "") << result;
        } else {
            EXPECT_TRUE(app.mainCalled()) << app.recordText();
            EXPECT_GT(app.lineOf("splash SplashClose"), app.lineOf("return com/example/App.main")) << app.recordText();
        }
    }
}


INSTANTIATE_TEST_SUITE_P(BothArchs, NativeSplash, testing::Values(Arch::x86, Arch::x64), archCaseName);

}  // namespace
}  // namespace splash
}  // namespace e2e
