// The splash screen of the real launcher: its own window seen on the screen,
// centred, in each image format, until main returns.
#include <gtest/gtest.h>

#include <thread>

#include "splash_test_support.h"
#include "screen_capture.h"

namespace e2e {
namespace splash {
namespace {

using namespace std::chrono_literals;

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

std::vector<std::tuple<Arch, FormatCase>> formatCases() {
    std::vector<std::tuple<Arch, FormatCase>> cases;
    for (Arch arch : {Arch::x86, Arch::x64})
        for (const FormatCase& format : kFormats) cases.emplace_back(arch, format);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, SplashShown, testing::ValuesIn(formatCases()),
                         [](const testing::TestParamInfo<SplashShown::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace splash
}  // namespace e2e
