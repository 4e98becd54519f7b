// Input far beyond what a user means, as a new user might write it: a date
// picture of some 300 characters in "Output File", a splash image of
// 20000 x 20000 pixels. The program still runs, ends with 0, and nothing
// waits for work that can never be shown.
#include <gtest/gtest.h>
#include <zlib.h>

#include "splash_test_support.h"
#include "standin_app.h"

namespace e2e {
namespace {

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// The paths the stand-in was asked to open as file streams, in order
// (System.out's first, then System.err's).
std::vector<std::string> openedStreamPaths(const StandinApp& app) {
    std::vector<std::string> lines = app.lines();
    std::vector<std::string> paths;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("call ", 0) == 0 &&
            lines[i].find("java/io/FileOutputStream.<init>(Ljava/lang/String;Z)V") != std::string::npos)
            paths.push_back(lines[i + 1].substr(lines[i + 1].find('=') + 1));
    return paths;
}

struct PictureCase {
    const char* name;
    std::string picture;
};

class LongDateTimePicture : public testing::TestWithParam<std::tuple<Arch, PictureCase>> {};

// Pictures of 260 characters or more keep their text, as when the system
// cannot format them; a run of "L" becomes the milliseconds (one time for
// both files). main runs and the launch ends with 0.
TEST_P(LongDateTimePicture, KeepsItsTextAndTheProgramRuns) {
    const PictureCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()), "", "MainPrint=Hallo\\r\\n\r\n");
    app.folder().writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n[Application]\r\n"
                               "Output File=out_%" + c.picture + "%.txt\r\nError File=err_%" + c.picture +
                               "%.txt\r\n\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n");

    LaunchResult result = app.run();

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result << app.record();
    EXPECT_EQ(app.mainCalls().size(), 1u) << app.record();
    std::vector<std::string> opened = openedStreamPaths(app);
    ASSERT_EQ(opened.size(), 2u) << app.record();
    EXPECT_EQ(opened[0].substr(0, 4), "out_") << opened[0];
    EXPECT_EQ(opened[1].substr(0, 4), "err_") << opened[1];
    EXPECT_EQ(opened[0].substr(4), opened[1].substr(4)) << "both files carry the same time";
    if (c.picture[0] == 'L') {
        // Every "L" became the milliseconds, as one to three digits.
        std::string text = opened[0].substr(4, opened[0].size() - 8);
        ASSERT_GE(text.size(), c.picture.size()) << opened[0];
        ASSERT_EQ(text.size() % c.picture.size(), 0u) << opened[0];
        std::string milliseconds = text.substr(0, text.size() / c.picture.size());
        EXPECT_EQ(milliseconds.find_first_not_of("0123456789"), std::string::npos) << opened[0];
        EXPECT_EQ(text, repeated(milliseconds, int(c.picture.size()))) << opened[0];
        EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".txt") << opened[0];
    } else {
        EXPECT_EQ(opened[0], "out_" + c.picture + ".txt") << app.record();
    }
}

const PictureCase kPictures[] = {
    {"Letters300", std::string(300, 'x')},
    {"Weekdays80", repeated("dddd", 80)},
    {"Milliseconds130", std::string(130, 'L')},
    {"Milliseconds200", std::string(200, 'L')},
};

INSTANTIATE_TEST_SUITE_P(BothArchs, LongDateTimePicture,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kPictures)),
                         [](const testing::TestParamInfo<LongDateTimePicture::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

std::string bigEndian32(uLong value) {
    return {char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF), char(value & 0xFF)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string typed = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return bigEndian32(data.size()) + typed + bigEndian32(crc);
}

// A valid, all-black, 1-bit grey PNG: a few dozen KB for any size.
std::string blackPng(unsigned width, unsigned height) {
    size_t rowBytes = 1 + (width + 7) / 8;  // the filter byte, then the pixels
    std::string raw(rowBytes * height, '\0');
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              raw.size(), 9);
    packed.resize(packedSize);
    std::string header = bigEndian32(width) + bigEndian32(height) + std::string("\x01\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed) +
           pngChunk("IEND", "");
}

class HugeSplashImage : public splash::Splash {};

// Larger than any screen: treated as unreadable, a window of 0 x 0, and
// never rendered (that alone took gigabytes and half a minute, and main's
// end waited for it). main goes on only once the splash window is up: it
// saw the window of 0 x 0 before it returned, so nothing was rendered
// first.
TEST_P(HugeSplashImage, ShowsNothingAndLaunches) {
    splash::SplashApp app(GetParam());
    std::string png = blackPng(20000, 20000);
    ASSERT_LT(png.size(), 200000u);
    app.folder().writeFile("huge.png", png);
    app.writeSettings("Splash Screen=" + app.windowsName("huge.png") + "\r\n");
    app.writeStandin("MainWaitsForWindow=SplashScreenWindow\r\n");

    LaunchResult result = app.run();

    for (const Window& w : result.windows) {
        EXPECT_EQ(w.className, splash::kSplashClass) << result;
        EXPECT_EQ(w.width, 0u) << result;
        EXPECT_EQ(w.height, 0u) << result;
    }
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_TRUE(app.mainCalled()) << app.recordText();
    int seen = app.lineOf("window SplashScreenWindow ");
    ASSERT_GE(seen, 0) << app.recordText();
    EXPECT_EQ(app.record()[seen], "window SplashScreenWindow 0x0") << app.recordText();
    EXPECT_LT(seen, app.lineOf("return com/example/App.main")) << app.recordText();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, HugeSplashImage, testing::Values(Arch::x86, Arch::x64), splash::archCaseName);

}  // namespace
}  // namespace e2e
