// The splash screen of the real launcher: its own window seen on the screen,
// the runtime's native splash through the stand-in's record, and the cases
// where nothing may be shown.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "launcher_run.h"
#include "screen_capture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
const char kSplashClass[] = "SplashScreenWindow";
const char kMainCall[] = "call CallStaticVoidMethodV com/example/App.main(";
const std::uint32_t kToolWindow = 0x80;         // WS_EX_TOOLWINDOW
const std::uint32_t kPopup = 0x80000000;        // WS_POPUP
const std::uint32_t kFrameBits = 0x00CC0000;    // WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
const std::uint32_t kTopmostOrLayered = 0x80008;  // WS_EX_LAYERED | WS_EX_TOPMOST
const std::uint32_t kClassStyle = 0x808;        // CS_DBLCLKS | CS_SAVEBITS
const std::uint32_t kDropShadow = 0x20000;      // CS_DROPSHADOW

// Backslashes doubled: standin.ini reads "\t" as a tab.
std::string iniText(const std::string& path) {
    std::string text;
    for (char c : path) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return text;
}

// An application whose runtime (the stand-in) sits in its "jre\" subfolder,
// so that the runtime's record and standin.ini are in the application folder.
class SplashApp {
public:
    explicit SplashApp(Arch arch) : app_(arch) {
        fs::copy(windowsBuildDir(arch) / "standin-runtime", app_.path() / "jre", fs::copy_options::recursive);
    }
    ~SplashApp() { release(); }  // never leave a program waiting

    void writeSettings(const std::string& display, const std::string& application = "") const {
        app_.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n"
                           "[Application]\r\n" + application +
                           "\r\n[Class Path]\r\nClass Path=" + windowsPath(app_.path() / "app.jar") +
                           "\r\n\r\n[Display]\r\n" + display);
    }
    void writeStandin(const std::string& keys) const { app_.writeFile("standin.ini", "[Standin]\r\n" + keys); }

    const AppFolder& folder() const { return app_; }
    fs::path path(const std::string& name) const { return app_.path() / name; }
    std::string windowsName(const std::string& name) const { return windowsPath(path(name)); }
    // For standin.ini: main waits until release() is called.
    std::string heldMain() const { return "MainWaitsForFile=" + iniText(windowsName("release")) + "\r\n"; }
    void release() const { app_.writeFile("release", "now"); }
    void removeNativeLibrary() const { fs::remove(path("jre/bin/splashscreen.dll")); }

    std::future<LaunchResult> start(const std::vector<std::string>& arguments = {},
                                    const std::vector<std::string>& answers = {}) const {
        return std::async(std::launch::async, [this, arguments, answers] { return run(arguments, answers); });
    }
    LaunchResult run(const std::vector<std::string>& arguments = {},
                     const std::vector<std::string>& answers = {}) const {
        LaunchOptions options;
        options.timeout = 180s;
        return runLauncher(app_, arguments, answers, options);
    }

    std::string recordText() const {
        return fs::exists(path("standin-record.txt")) ? app_.readFile("standin-record.txt") : std::string();
    }
    std::vector<std::string> record() const {
        std::vector<std::string> lines;
        std::string text = recordText();
        for (size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
    // Index of the first line that starts with the text, or -1.
    int lineOf(const std::string& start) const {
        std::vector<std::string> lines = record();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    size_t count(const std::string& start) const {
        size_t found = 0;
        for (const std::string& line : record()) found += line.rfind(start, 0) == 0;
        return found;
    }
    bool mainCalled() const { return lineOf(kMainCall) >= 0; }

private:
    AppFolder app_;
};

std::vector<const Window*> splashWindows(const LaunchResult& result) {
    std::vector<const Window*> found;
    for (const Window& w : result.windows)
        if (w.className == kSplashClass) found.push_back(&w);
    return found;
}

std::string archCaseName(const testing::TestParamInfo<Arch>& info) { return archName(info.param); }

// ---------------------------------------------------------------------------
// The own window, seen on the screen.

const int kImageWidth = 161;  // odd sizes: the centring rounds down
const int kImageHeight = 101;

struct FormatCase {
    const char* name;
    const char* file;
    Rgb color;
    int tolerance;       // JPEG is lossy
    const char* shadow;  // the "Splash Screen Shadow" line
    bool dropShadow;     // what that line asks for
    bool relativePath;   // "Splash Screen" relative to the current directory
};

const FormatCase kFormats[] = {
    {"Png", "splash.png", {0xD0, 0x30, 0x60}, 0, "", false, false},
    {"Jpeg", "splash.jpg", {0x30, 0x90, 0xE0}, 16, "Splash Screen Shadow=true\r\n", true, false},
    {"Gif", "splash.gif", {0x40, 0xC0, 0x50}, 0, "Splash Screen Shadow=TRUE\r\n", false, false},
    {"Bmp", "splash.bmp", {0xE0, 0xB0, 0x20}, 0, "Splash Screen Shadow=yes\r\n", false, true},
};

// Each arch shows its own colour, so that parallel runs cannot be mistaken
// for each other on the one screen.
Rgb colorFor(Arch arch, const Rgb& color) { return arch == Arch::x86 ? color : Rgb{color.b, color.r, color.g}; }

struct Point {
    int x, y;
};

// Whether the screen shows exactly the image at the place (its corners
// inside, the points next to its edges not); what it shows, for a failure.
bool showsImageAt(const Screenshot& shot, int left, int top, const Rgb& color, int tolerance, std::string& seen) {
    const int right = left + kImageWidth - 1, bottom = top + kImageHeight - 1;
    const Point inside[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom},
                            {left + kImageWidth / 2, top + kImageHeight / 2}};
    const Point outside[] = {{left - 1, top + kImageHeight / 2}, {right + 1, top + kImageHeight / 2},
                             {left + kImageWidth / 2, top - 1}, {left + kImageWidth / 2, bottom + 1}};
    bool ok = true;
    seen.clear();
    for (const Point& p : inside) {
        ok = ok && closeTo(shot.at(p.x, p.y), color, tolerance);
        seen += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")=" + hexText(shot.at(p.x, p.y)) + " ";
    }
    for (const Point& p : outside) {
        ok = ok && !closeTo(shot.at(p.x, p.y), color, tolerance);
        seen += "outside (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")=" + hexText(shot.at(p.x, p.y)) +
                " ";
    }
    return ok;
}

class SplashShown : public testing::TestWithParam<std::tuple<Arch, FormatCase>> {};

TEST_P(SplashShown, ImageCentredOnTheScreenUntilMainReturns) {
    Arch arch = std::get<0>(GetParam());
    const FormatCase& format = std::get<1>(GetParam());
    Rgb color = colorFor(arch, format.color);
    SplashApp app(arch);
    writeSolidImage(app.path(format.file), kImageWidth, kImageHeight, color);
    std::string image = format.relativePath ? std::string(format.file) : app.windowsName(format.file);
    app.writeSettings("Splash Screen=" + image + "\r\n" + format.shadow);
    // Destroying the VM takes a while, so the window's end can be told from the process's end.
    app.writeStandin(app.heldMain() + "DestroyDelayMillis=1000\r\n");

    std::future<LaunchResult> launch = app.start();
    // Other scenarios may cover the middle of the screen for a moment: look until ours shows.
    Screenshot shot;
    std::string seen = "nothing";
    bool shown = false;
    int left = 0, top = 0;
    auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!shown && std::chrono::steady_clock::now() < deadline &&
           launch.wait_for(0s) != std::future_status::ready) {
        if (!shot.take()) {
            seen = shot.error();
            break;
        }
        left = (shot.width() - kImageWidth) / 2;
        top = (shot.height() - kImageHeight) / 2;
        shown = showsImageAt(shot, left, top, color, format.tolerance, seen);
        if (!shown) std::this_thread::sleep_for(200ms);
    }
    bool mainRanMeanwhile = app.mainCalled();
    app.release();
    LaunchResult result = launch.get();

    fs::path kept = fs::temp_directory_path() / ("splash-" + archName(arch) + "-" + format.name + ".ppm");
    if (!shown && shot.width() > 0) shot.saveAs(kept);
    EXPECT_TRUE(shown) << "expected " << hexText(color) << ", the screen showed " << seen << "(kept in "
                       << kept.string() << ")\n" << result;
    EXPECT_TRUE(mainRanMeanwhile) << app.recordText();
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;

    std::vector<const Window*> splash = splashWindows(result);
    ASSERT_EQ(splash.size(), 1u) << result;
    ASSERT_EQ(result.windows.size(), 1u) << "nothing but the splash\n" << result;
    const Window& window = *splash[0];
    EXPECT_EQ(window.exStyle & kToolWindow, kToolWindow) << "no taskbar button\n" << result;
    EXPECT_EQ(window.exStyle & kTopmostOrLayered, 0u) << result;
    EXPECT_EQ(window.style & kPopup, kPopup) << result;
    EXPECT_EQ(window.style & kFrameBits, 0u) << "no caption, no border\n" << result;
    EXPECT_EQ(window.classStyle, kClassStyle | (format.dropShadow ? kDropShadow : 0u)) << result;
    EXPECT_EQ(window.caption, "") << result;
    EXPECT_EQ(window.owner, 0u) << result;
    EXPECT_EQ(window.width, static_cast<std::uint32_t>(kImageWidth)) << result;
    EXPECT_EQ(window.height, static_cast<std::uint32_t>(kImageHeight)) << result;
    EXPECT_EQ(window.x, left) << result;
    EXPECT_EQ(window.y, top) << result;
    EXPECT_TRUE(window.gone && window.processRunningWhenGone)
        << "closed after main, before the VM was destroyed\n" << result;
}

// Wine decodes PNG through the system's libpng, and in a 32-bit process
// under qemu-user that breaks (glibc cannot load libgcc_s there: the
// process crashes or hangs). Windows has its own decoder, and the launcher
// code is the same for every format, so PNG is shown with the 64-bit build.
bool pngBreaksUnderQemu(Arch arch) { return arch == Arch::x86; }

std::vector<std::tuple<Arch, FormatCase>> formatCases() {
    std::vector<std::tuple<Arch, FormatCase>> cases;
    for (Arch arch : {Arch::x86, Arch::x64})
        for (const FormatCase& format : kFormats)
            if (!(pngBreaksUnderQemu(arch) && std::string(format.file).find(".png") != std::string::npos))
                cases.emplace_back(arch, format);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, SplashShown, testing::ValuesIn(formatCases()),
                         [](const testing::TestParamInfo<SplashShown::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------------------
// Window order and what the record shows.

class Splash : public testing::TestWithParam<Arch> {
protected:
    // A main that runs long enough for the probe to see any window.
    static constexpr const char* kSlowMain = "MainRunMillis=1500\r\n";
};

// main throws with "Failure Check": the splash goes before the report shows.
TEST_P(Splash, GoneBeforeTheExceptionReport) {
    SplashApp app(GetParam());
    writeSolidImage(app.path("splash.bmp"), 64, 48, {0x80, 0x20, 0xA0});
    app.writeSettings("Splash Screen=" + app.windowsName("splash.bmp") + "\r\n", "Failure Check=Yes\r\n");
    app.writeStandin(std::string(kSlowMain) +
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
    // The VM takes its time, so the splash thread has made its window
    // before the main class is looked for (and not found).
    app.writeStandin("CreateDelayMillis=1500\r\nMissingClasses=*\r\nLauncherHelper=missing\r\n");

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

// ---------------------------------------------------------------------------
// The runtime's own splash library.

// Preferred ("yes", any case) and present: the runtime shows the image, no
// window of the launcher's own; SplashClose runs once, after main.
TEST_P(Splash, NativeSplashPreferredAndPresent) {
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
TEST_P(Splash, NativeSplashClosedOnceAfterAFailedStart) {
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
TEST_P(Splash, NativeSplashPreferredButAbsent) {
    SplashApp app(GetParam());
    app.removeNativeLibrary();
    writeSolidImage(app.path("splash.jpg"), 70, 50, {0x70, 0x70, 0x10});
    app.writeSettings("Splash Screen=" + app.windowsName("splash.jpg") + "\r\nPreffer Native Splash Screen=Yes\r\n");
    app.writeStandin(kSlowMain);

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

INSTANTIATE_TEST_SUITE_P(BothArchs, Splash, testing::Values(Arch::x86, Arch::x64), archCaseName);

}  // namespace
}  // namespace e2e
