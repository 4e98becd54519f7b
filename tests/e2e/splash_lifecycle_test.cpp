// The splash screen around the program's run: gone before an exception
// report, owning the boxes shown meanwhile, and the cases where nothing may
// be shown.
#include <gtest/gtest.h>

#include <thread>

#include "screen_capture.h"
#include "splash_test_support.h"

namespace e2e {
namespace splash {
namespace {

using namespace std::chrono_literals;

// main throws with "Failure Check": the splash goes before the report shows.
TEST_P(Splash, GoneBeforeTheExceptionReport) {
    SplashApp app(GetParam());
    writeSolidImage(app.path("splash.bmp"), 64, 48, {0x80, 0x20, 0xA0});
    app.writeSettings("Splash Screen=" + app.windowsName("splash.bmp") + "\r\n", "Failure Check=Yes\r\n");
    app.writeStandin(std::string(kMainAfterSplash) +
                     "MainThrows=java.lang.IllegalStateException\r\nMainThrowsMessage=Kaputt\r\n");

    // The splash waits; "Ignorieren" (IDOK) answers the report.
    LaunchResult result = app.run({}, {"wait", "click:1"});

    ASSERT_EQ(result.windows.size(), 2u) << result;
    const Window& splash = result.windows[0];
    const Window& report = result.windows[1];
    EXPECT_EQ(splash.className, kSplashClass) << result;
    EXPECT_EQ(splash.width, 64u) << result;
    EXPECT_TRUE(report.isDialog()) << result;
    EXPECT_FALSE(result.windowsWithText("Kaputt").empty()) << result;
    EXPECT_EQ(report.answerError, "") << result;
    EXPECT_TRUE(splash.gone) << result;
    EXPECT_EQ(splash.windowsShownBeforeGone, 1u) << "the splash was still there when the report showed\n" << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
}

// An error box shown while the splash is up is owned by it.
TEST_P(Splash, OwnsTheErrorBoxesShownMeanwhile) {
    SplashApp app(GetParam());
    writeSolidImage(app.path("splash.gif"), 64, 48, {0x20, 0x80, 0xA0});
    app.writeSettings("Splash Screen=" + app.windowsName("splash.gif") + "\r\n");
    // The VM is created only once the splash shows, so the splash thread
    // has made its window before the main class is looked for (and not found).
    app.writeStandin("CreateWaitsForWindow=SplashScreenWindow\r\nMissingClasses=*\r\nLauncherHelper=missing\r\n");

    LaunchResult result = app.run({}, {"wait", "click:1"});

    std::vector<const Window*> splash = splashWindows(result);
    ASSERT_EQ(splash.size(), 1u) << result;
    std::vector<const Window*> boxes = result.windowsWithText("Konnte die Main class com/example/App nicht finden.");
    ASSERT_EQ(boxes.size(), 1u) << result;
    EXPECT_EQ(boxes[0]->owner, splash[0]->handle) << result;
    EXPECT_EQ(boxes[0]->answerError, "") << result;
    EXPECT_TRUE(splash[0]->gone) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

// "-nosplash" or "/nosplash" among the arguments: no window, no native
// splash, and main still gets the option.
TEST_P(Splash, NoSplashOptionShowsNothingAndReachesMain) {
    struct Case {
        std::vector<std::string> arguments;
        const char* nativePreferred;
    };
    const Case cases[] = {{{"-nosplash", "file.txt"}, "no"}, {{"file.txt", "/nosplash"}, "Yes"}};
    for (const Case& c : cases) {
        SplashApp app(GetParam());
        writeSolidImage(app.path("splash.png"), 64, 48, {0x10, 0x60, 0x30});
        app.writeSettings("Splash Screen=" + app.windowsName("splash.png") + "\r\nPreffer Native Splash Screen=" +
                          c.nativePreferred + "\r\n");
        app.writeStandin(kSlowMain);

        LaunchResult result = app.run(c.arguments);

        EXPECT_TRUE(result.windows.empty()) << result;
        ASSERT_TRUE(result.exited) << result;
        EXPECT_EQ(result.exitCode, 0u) << result;
        EXPECT_EQ(app.count("splash "), 0u) << app.recordText();
        EXPECT_EQ(app.count("load "), 1u) << "only jvm.dll, no splashscreen.dll\n" << app.recordText();
        int call = app.lineOf(kMainCall);
        ASSERT_GE(call, 0) << app.recordText();
        std::vector<std::string> lines = app.record();
        ASSERT_GT(lines.size(), static_cast<size_t>(call) + 4) << app.recordText();
        EXPECT_EQ(lines[call + 1], "param[0]=String[2]") << app.recordText();
        EXPECT_EQ(lines[call + 2], "arg[0]=" + c.arguments[0]) << app.recordText();
        EXPECT_EQ(lines[call + 3], "arg[1]=" + c.arguments[1]) << app.recordText();
    }
}

// "-nosplash" and "/nosplash" only among the "Cmd" items: they reach main,
// but the splash is decided on the command line alone, so it shows: the own
// window, or the runtime's splash when that is preferred.
TEST_P(Splash, NoSplashOnlyInCmdStillShowsTheSplash) {
    struct Case {
        const char* nativePreferred;
        const char* standin;
    };
    const Case cases[] = {{"no", kMainAfterSplash}, {"Yes", kSlowMain}};
    for (const Case& c : cases) {
        SplashApp app(GetParam());
        writeSolidImage(app.path("splash.png"), 64, 48, {0x30, 0x60, 0x10});
        app.writeSettings("Splash Screen=" + app.windowsName("splash.png") + "\r\nPreffer Native Splash Screen=" +
                              c.nativePreferred + "\r\n",
                          "Cmd=-nosplash /nosplash\r\n");
        app.writeStandin(c.standin);

        LaunchResult result = app.run({"file.txt"});

        bool native = std::string(c.nativePreferred) == "Yes";
        std::vector<const Window*> splash = splashWindows(result);
        if (native) {
            EXPECT_TRUE(result.windows.empty()) << result;
            EXPECT_EQ(app.count("splash SplashInit"), 1u) << app.recordText();
            EXPECT_EQ(app.count("splash SplashClose"), 1u) << app.recordText();
        } else {
            ASSERT_EQ(splash.size(), 1u) << "the splash was suppressed by Cmd\n" << result;
            EXPECT_EQ(splash[0]->width, 64u) << result;
            EXPECT_TRUE(splash[0]->gone) << result;
            EXPECT_EQ(app.count("splash "), 0u) << app.recordText();
        }
        ASSERT_TRUE(result.exited) << result;
        EXPECT_EQ(result.exitCode, 0u) << result;
        int call = app.lineOf(kMainCall);
        ASSERT_GE(call, 0) << app.recordText();
        std::vector<std::string> lines = app.record();
        const std::vector<std::string> expected = {"param[0]=String[3]", "arg[0]=file.txt", "arg[1]=-nosplash",
                                                   "arg[2]=/nosplash"};
        ASSERT_GE(lines.size(), static_cast<size_t>(call) + 1 + expected.size()) << app.recordText();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + call + 1, lines.begin() + call + 1 + expected.size()),
                  expected)
            << app.recordText();
    }
}

// A missing or unreadable image: nothing to see, and the launch goes on.
TEST_P(Splash, UnreadableImageShowsNothingAndLaunches) {
    for (const char* image : {"missing.png", "broken.png"}) {
        SplashApp app(GetParam());
        app.folder().writeFile("broken.png", "not an image at all\r\n");
        app.writeSettings(std::string("Splash Screen=") + app.windowsName(image) + "\r\n");
        app.writeStandin(kSlowMain);

        LaunchResult result = app.run();

        for (const Window& w : result.windows) {
            EXPECT_EQ(w.className, kSplashClass) << image << "\n" << result;
            EXPECT_EQ(w.width, 0u) << image << "\n" << result;
            EXPECT_EQ(w.height, 0u) << image << "\n" << result;
        }
        ASSERT_TRUE(result.exited) << image << "\n" << result;
        EXPECT_EQ(result.exitCode, 0u) << image << "\n" << result;
        EXPECT_TRUE(app.mainCalled()) << image << "\n" << app.recordText();
    }
}

// "Splash Screen" empty: nothing at all, even with the native splash preferred.
TEST_P(Splash, EmptySettingLoadsNoSplashLibrary) {
    SplashApp app(GetParam());
    app.writeSettings("Splash Screen=\r\nPreffer Native Splash Screen=Yes\r\n");
    app.writeStandin(kSlowMain);

    LaunchResult result = app.run();

    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_TRUE(app.mainCalled()) << app.recordText();
    EXPECT_EQ(app.recordText().find("splashscreen.dll"), std::string::npos) << app.recordText();
    EXPECT_EQ(app.count("splash "), 0u) << app.recordText();
}

// Section "Display" is read from the settings file alone: its keys in the
// embedded settings, or in a "Display+" section of the file, show no
// splash, while the embedded settings are read for everything else (the
// main class comes from there).
TEST_P(Splash, DisplayKeysOutsideTheFileSectionShowNothing) {
    const char kUpgradeCode[] = "{0D8E2B6A-51C3-4F7E-9A24-6B1C3E5F7A90}";
    for (bool embedded : {true, false}) {
        SplashApp app(GetParam());
        writeSolidImage(app.path("splash.png"), 64, 48, {0x10, 0x60, 0x30});
        std::string display = "Splash Screen=" + app.windowsName("splash.png") +
                              "\r\nPreffer Native Splash Screen=" + (embedded ? "no" : "Yes") + "\r\n";
        app.folder().embedSettings("[Java Runtime Environment]\r\nMain Class=com.example.Embedded\r\n\r\n" +
                                       (embedded ? "[Display]\r\n" + display : std::string()),
                                   kUpgradeCode, "splash passphrase");
        app.folder().writeSettings(std::string("[Product Information]\r\nUpgrade Code=") + kUpgradeCode +
                                   "\r\n\r\n[Class Path]\r\nClass Path=" + app.windowsName("app.jar") +
                                   "\r\n\r\n[Display+]\r\n" + (embedded ? std::string() : display));
        app.writeStandin(kSlowMain);

        LaunchResult result = app.run();

        EXPECT_TRUE(result.windows.empty()) << (embedded ? "embedded\n" : "Display+\n") << result;
        ASSERT_TRUE(result.exited) << result;
        EXPECT_EQ(result.exitCode, 0u) << result;
        EXPECT_EQ(app.count("call CallStaticVoidMethodV com/example/Embedded.main("), 1u) << app.recordText();
        EXPECT_EQ(app.count("splash "), 0u) << app.recordText();
        EXPECT_EQ(app.recordText().find("splashscreen.dll"), std::string::npos) << app.recordText();
    }
}


INSTANTIATE_TEST_SUITE_P(BothArchs, Splash, testing::Values(Arch::x86, Arch::x64), archCaseName);

}  // namespace
}  // namespace splash
}  // namespace e2e
