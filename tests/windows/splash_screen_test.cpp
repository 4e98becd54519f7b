// The own splash window on the test's thread: its class and styles, its
// size and place on the screen, the pixels it paints, and unreadable images.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "splash/splash_window.h"

namespace {

const int kWidth = 40;
const int kHeight = 30;
// One colour per quarter of the test image, as 0xRRGGBB.
const DWORD kTopLeft = 0xC02030, kTopRight = 0x20B040, kBottomLeft = 0x3050D0, kBottomRight = 0xE0D010;

// The quarters meet at x = 20 and y = 15: rows 0 to 14 are the top half, rows 15 to 29 the bottom
// half.
DWORD expectedColor(int x, int y) {
    if (y < kHeight / 2) return x < kWidth / 2 ? kTopLeft : kTopRight;
    return x < kWidth / 2 ? kBottomLeft : kBottomRight;
}

// The process id keeps test programs that run side by side apart. The result ends with a
// backslash, so file names are simply appended.
std::wstring tempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"splash-test-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Returns void because the ASSERT macros need it. A failed ASSERT ends only this helper; the
// caller goes on, with the test marked as failed.
void writeBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

// Appends the value as it lies in memory, which on Windows is the little-endian order that a BMP
// wants. The type decides how many bytes are written, hence the DWORD spelled out by the callers.
template <typename T>
void append(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A 24-bit bottom-up BMP of the four quarters.
std::string quarterBitmapFile() {
    // Each row of a BMP is filled up to a multiple of 4 bytes. 40 pixels take 120 bytes and need
    // no filling; 41 would take 123 and be rounded up to 124.
    const int rowBytes = (kWidth * 3 + 3) & ~3;
    std::string pixels;
    for (int y = kHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < kWidth; ++x) {
            DWORD color = expectedColor(x, y);
            // A 24-bit pixel is stored blue first: 0xC02030 becomes the bytes 30 20 C0.
            row += static_cast<char>(color & 0xFF);
            row += static_cast<char>((color >> 8) & 0xFF);
            row += static_cast<char>((color >> 16) & 0xFF);
        }
        row.resize(rowBytes, '\0');
        pixels += row;
    }
    // The 14-byte file header is written field by field: the mark, the file size (14 + 40 + 3600 =
    // 3654 here), one DWORD for the two reserved words, and the offset of the pixels.
    std::string file = "BM";
    append<DWORD>(file, 14 + 40 + static_cast<DWORD>(pixels.size()));
    append<DWORD>(file, 0);
    append<DWORD>(file, 14 + 40);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = kWidth;
    // A positive height means that the bottom row comes first, in step with the loop above that
    // counts y down.
    header.biHeight = kHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    append(file, header);
    return file + pixels;
}

// The pixels of a bitmap (not selected into any DC), top row first, 0xRRGGBB.
std::vector<DWORD> bitmapPixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height asks for the top row first, so the pixel at x, y is found at y * width +
    // x. With 32 bits per pixel the rows need no filling.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // An empty result marks a failed read, which differences() reports as such.
    if (rows != height) pixels.clear();
    // The top byte of a 32-bit pixel is unused and may hold anything, so it is cleared before
    // colours are compared.
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// What a device context shows in a rectangle at its origin.
std::vector<DWORD> copiedPixels(HDC source, int width, int height) {
    HDC memory = CreateCompatibleDC(source);
    // Made to match the source and not the memory DC: a new memory DC holds a monochrome bitmap of
    // one pixel, and a bitmap compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before its pixels are read, since GetDIBits requires one that
    // isn't selected.
    SelectObject(memory, previous);
    DeleteDC(memory);
    std::vector<DWORD> pixels = bitmapPixels(bitmap, width, height);
    DeleteObject(bitmap);
    return pixels;
}

// Mismatching pixels against the quarters, with the first few named.
std::string differences(const std::vector<DWORD>& pixels) {
    // Also guards the indexing below, which counts on a full set of pixels.
    if (pixels.size() != static_cast<size_t>(kWidth) * kHeight) return "no pixels could be read";
    std::string report;
    int wrong = 0;
    char line[96];
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            DWORD got = pixels[static_cast<size_t>(y) * kWidth + x];
            if (got == expectedColor(x, y)) continue;
            // Every mismatch is counted but only the first five are spelled out. An empty report
            // means that the image is right, so the tests compare it with "".
            if (++wrong <= 5) {
                wsprintfA(line, "(%d,%d) is %06lX, not %06lX; ", x, y, got, expectedColor(x, y));
                report += line;
            }
        }
    }
    if (wrong > 0) report += std::to_string(wrong) + " pixel(s) differ";
    return report;
}

class SplashScreenWindow : public testing::Test {
protected:
    void SetUp() override {
        folder_ = tempFolder();
        // Each test registers the class afresh, with its own style.
        UnregisterClassW(kSplashWindowClass, GetModuleHandleW(nullptr));
    }
    void TearDown() override {
        // The window must go first: a class can't be unregistered while a window of it exists.
        if (splash_.window != nullptr) DestroyWindow(splash_.window);
        UnregisterClassW(kSplashWindowClass, GetModuleHandleW(nullptr));
        for (const std::wstring& file : files_) DeleteFileW(file.c_str());
        // Removes only an empty folder, so it comes after the files are deleted.
        RemoveDirectoryW(folder_.c_str());
    }

    // Writes an image file and remembers it, so that TearDown can delete it.
    std::wstring file(const wchar_t* name, const std::string& bytes) {
        std::wstring path = folder_ + name;
        writeBytes(path, bytes);
        files_.push_back(path);
        return path;
    }

    std::wstring folder_;
    std::vector<std::wstring> files_;
    SplashScreen splash_;
};

TEST_F(SplashScreenWindow, PopupToolWindowOfTheImageSizeCentredOnTheScreen) {
    ASSERT_TRUE(splash_.create(file(L"quarters.bmp", quarterBitmapFile()), false));
    HWND window = splash_.window;

    EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), WS_EX_TOOLWINDOW) << "no taskbar button, not topmost or layered";
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    // The system adds WS_CLIPSIBLINGS to a top-level window by itself, so that bit is left out of
    // the comparison.
    EXPECT_EQ(style & ~WS_CLIPSIBLINGS, static_cast<DWORD>(WS_POPUP)) << std::hex << style;
    EXPECT_FALSE(IsWindowVisible(window)) << "the splash thread shows it";
    EXPECT_EQ(GetWindowTextLengthW(window), 0);
    EXPECT_EQ(GetParent(window), nullptr);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.right - rect.left, kWidth);
    EXPECT_EQ(rect.bottom - rect.top, kHeight);
    // On a screen of 1920 by 1080 the window starts at 940,525. The whole screen counts here, not
    // the work area without the taskbar.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2);
    EXPECT_EQ(splash_.width, kWidth);
    EXPECT_EQ(splash_.height, kHeight);

    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    EXPECT_STREQ(name, L"SplashScreenWindow");
    // A class can name a system colour in place of a brush, given as its index plus 1 so that
    // index 0 isn't taken for no brush.
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(window, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HICON), 0u);
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_MENUNAME), 0u);
}

class SplashScreenShadow : public SplashScreenWindow, public testing::WithParamInterface<bool> {};

TEST_P(SplashScreenShadow, ClassStyleHasTheDropShadowOnlyWhenAskedFor) {
    ASSERT_TRUE(splash_.create(file(L"quarters.bmp", quarterBitmapFile()), GetParam()));
    // Compared as a whole, so any further class style fails the test just as a missing one does.
    DWORD expected = CS_DBLCLKS | CS_SAVEBITS | (GetParam() ? CS_DROPSHADOW : 0);
    EXPECT_EQ(GetClassLongW(splash_.window, GCL_STYLE), expected) << std::hex << expected;
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, SplashScreenShadow, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite.
                             return std::string(info.param ? "Shadow" : "NoShadow");
                         });

TEST_F(SplashScreenWindow, PaintsTheImagePixelForPixelAndNeverTheBackground) {
    ASSERT_TRUE(splash_.create(file(L"quarters.bmp", quarterBitmapFile()), false));
    ASSERT_TRUE(splash_.bitmap);
    // Checks the bitmap before the window, so that a failure shows whether loading the image or
    // painting it went wrong.
    EXPECT_EQ(differences(bitmapPixels(static_cast<HBITMAP>(splash_.bitmap.get()), kWidth, kHeight)), "")
        << "the rendered bitmap";

    // The background erase is answered as done and leaves the DC alone.
    HDC screen = GetDC(nullptr);
    HDC marker = CreateCompatibleDC(screen);
    HBITMAP markerBitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(marker, markerBitmap);
    RECT all = {0, 0, kWidth, kHeight};
    // Magenta is none of the four image colours, so it can't be confused with a painted image.
    HBRUSH magenta = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    FillRect(marker, &all, magenta);
    DeleteObject(magenta);
    // The class has a background brush, and default handling would fill the DC with it. The window
    // procedure must therefore answer this message itself, with a result that means the erasing is
    // done.
    EXPECT_EQ(SendMessageW(splash_.window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(marker), 0), 1);
    EXPECT_EQ(GetPixel(marker, kWidth / 2, kHeight / 2), RGB(0xFF, 0x00, 0xFF));
    // The DC gets its old bitmap back first, as a bitmap can't be deleted while it is selected.
    SelectObject(marker, previous);
    DeleteObject(markerBitmap);
    DeleteDC(marker);

    ShowWindow(splash_.window, SW_SHOWNORMAL);
    // Sends WM_PAINT straight to the window procedure, so the test needs no message loop before it
    // reads the pixels.
    UpdateWindow(splash_.window);
    HDC windowDc = GetDC(splash_.window);
    // A popup without a border is all client area, so the copy from the origin covers the whole
    // window.
    std::vector<DWORD> shown = copiedPixels(windowDc, kWidth, kHeight);
    ReleaseDC(splash_.window, windowDc);
    EXPECT_EQ(differences(shown), "") << "what the window painted";
}

struct UnreadableCase {
    const char* name;
    const wchar_t* fileName;
    const char* bytes;  // nullptr: the file does not exist
    // Kept beside the pointer because the bytes may contain nulls, at which a plain C string would
    // end.
    size_t size;
};

const char kNotAnImage[] = "[Display]\r\nSplash Screen=none\r\n";
const char kCutPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x28\0\0\0\x1e\x08\x02";

// The sizes leave out the terminating null of the arrays. "Empty" has a pointer but size 0, so a
// file without content is written, while the nullptr of "Missing" means that no file is made.
const UnreadableCase kUnreadable[] = {
    {"Missing", L"missing.png", nullptr, 0},
    {"TextCalledPng", L"text.png", kNotAnImage, sizeof kNotAnImage - 1},
    {"Empty", L"empty.bmp", "", 0},
    {"CutPng", L"cut.png", kCutPng, sizeof kCutPng - 1},
};

class SplashScreenUnreadable : public SplashScreenWindow, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(SplashScreenUnreadable, GivesAnEmptyWindowWithoutFailing) {
    const UnreadableCase& c = GetParam();
    // For a missing file only the path is formed; it isn't added to the list that TearDown
    // deletes.
    std::wstring path = c.bytes != nullptr ? file(c.fileName, std::string(c.bytes, c.size)) : folder_ + c.fileName;

    // An unreadable image still counts as success: the window is created, only without a bitmap
    // and with no size.
    ASSERT_TRUE(splash_.create(path, true));

    EXPECT_FALSE(splash_.bitmap);
    EXPECT_EQ(splash_.width, 0);
    EXPECT_EQ(splash_.height, 0);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(splash_.window, &rect));
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_EQ(rect.bottom - rect.top, 0);
    // The centring formula with a width of 0: half of a 1920 pixel screen puts the window at 960.
    EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) / 2);
    EXPECT_EQ(rect.top, GetSystemMetrics(SM_CYSCREEN) / 2);
    // Painting it draws nothing and goes wrong in no way (showing it is
    // left to the end-to-end tests: under Wine each first show takes 2 s).
    RedrawWindow(splash_.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(IsWindow(splash_.window));
}

INSTANTIATE_TEST_SUITE_P(Images, SplashScreenUnreadable, testing::ValuesIn(kUnreadable),
                         [](const testing::TestParamInfo<UnreadableCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
