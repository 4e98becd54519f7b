// The size an image file declares in its header.
#include "splash/image_size.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes ints because values such as 0xFF in braces would be a narrowing error for a signed char.
// Zero bytes are kept, as the string counts its length.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(v);
    return text;
}

// Builds the signature, the IHDR length of 13, the type and the data, without a checksum. Width
// and height are big-endian at offsets 16 and 20: 20000 is 0x4E20, stored as 00 00 4E 20.
std::string png(unsigned width, unsigned height) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + bytes({0, 0, 0, 13}) + "IHDR" +
           bytes({int(width >> 24), int(width >> 16 & 0xFF), int(width >> 8 & 0xFF), int(width & 0xFF),
                  int(height >> 24), int(height >> 16 & 0xFF), int(height >> 8 & 0xFF), int(height & 0xFF), 8, 6,
                  0, 0, 0});
}

// Goes through unsigned so that a negative height shifts predictably: -480 is 0xFFFFFE20 and
// becomes 20 FE FF FF.
std::string le32(int value) {
    unsigned v = static_cast<unsigned>(value);
    return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// A 14-byte file header, then the start of a 40-byte info header; 54 is their sum, the offset of
// the pixels. Width lands at byte 18 and height at byte 22.
std::string bmpInfo(int width, int height) {
    return "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(width) + le32(height) + bytes({1, 0, 24, 0});
}

// The name becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
struct SizeCase {
    const char* name;
    std::string head;
    bool known;
    unsigned width, height;
};

class ImageSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ImageSize, IsReadFromTheHeader) {
    const SizeCase& c = GetParam();
    // No row expects 7, so a reader that reports success without storing a size fails.
    unsigned width = 7, height = 7;
    EXPECT_EQ(imageSizeOf(reinterpret_cast<const unsigned char*>(c.head.data()), c.head.size(), width, height),
              c.known);
    if (c.known) {
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

const std::string kJpegStart = bytes({0xFF, 0xD8});
// The segment length 16 counts its own two bytes plus the 14 that follow. The explicit 14 is
// needed because the literal contains zeros, and the string would otherwise end after "JFIF".
const std::string kApp0 = bytes({0xFF, 0xE0, 0, 16}) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
// SOF0: length 17, precision 8, height 0x4E20 (20000), width 0x0280 (640), 3 components.
const std::string kSof0 = bytes({0xFF, 0xC0, 0, 17, 8, 0x4E, 0x20, 0x02, 0x80, 3});
// 0xC4 lies among the frame header markers but declares a Huffman table, so a reader must step
// over it and not take a size from it.
const std::string kDht = bytes({0xFF, 0xC4, 0, 4, 0, 0});

// The cut PNG (23 bytes) and BMP (25 bytes) each lack just the last byte of the height. The
// segment of length 0xFFFF reaches past the end, so the frame header physically behind it must not
// be found. In the metadata row the lengths again include their own two bytes: 0xFFFE is 0xFFFC +
// 2 and 0x9000 is 0x8FFE + 2.
INSTANTIATE_TEST_SUITE_P(
    Headers, ImageSize,
    testing::Values(
        SizeCase{"png", png(20000, 20000), true, 20000, 20000},
        SizeCase{"png_small", png(320, 200), true, 320, 200},
        SizeCase{"png_cut", png(320, 200).substr(0, 23), false, 0, 0},
        SizeCase{"gif89a", "GIF89a" + bytes({0x20, 0x4E, 0xC8, 0x00}) + std::string(16, 0), true, 20000, 200},
        SizeCase{"gif87a", "GIF87a" + bytes({0x40, 0x01, 0xF0, 0x00}) + std::string(16, 0), true, 320, 240},
        SizeCase{"gif_cut", "GIF89a" + bytes({0x20}), false, 0, 0},
        SizeCase{"bmp", bmpInfo(640, 480), true, 640, 480},
        SizeCase{"bmp_top_down", bmpInfo(640, -480), true, 640, 480},
        SizeCase{"bmp_core_header", "BM" + le32(0) + le32(0) + le32(26) + le32(12) + bytes({0x80, 2, 0xE0, 1, 1, 0, 24, 0}),
                 false, 0, 0},
        SizeCase{"bmp_cut", bmpInfo(640, 480).substr(0, 25), false, 0, 0},
        SizeCase{"jpeg", kJpegStart + kApp0 + kDht + kSof0, true, 640, 20000},
        SizeCase{"jpeg_cut", kJpegStart + kApp0 + kSof0.substr(0, 6), false, 0, 0},
        SizeCase{"jpeg_segment_beyond_the_end", kJpegStart + bytes({0xFF, 0xE1, 0xFF, 0xFF}) + kSof0, false, 0, 0},
        SizeCase{"jpeg_after_100_kb_of_metadata",
                 kJpegStart + bytes({0xFF, 0xE1, 0xFF, 0xFE}) + std::string(0xFFFC, 'm') + bytes({0xFF, 0xE2, 0x90, 0x00}) +
                     std::string(0x8FFE, 'm') + kSof0,
                 true, 640, 20000},
        SizeCase{"jpeg_garbage", kJpegStart + "xyz", false, 0, 0},
        SizeCase{"unknown", "II*\0 TIFF is left to the renderer", false, 0, 0},
        SizeCase{"empty", "", false, 0, 0}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST(ImageSizeAgainstScreen, OnlyADeclaredSizeBeyondTheScreenExceedsIt) {
    // Width first, then height.
    int screen[] = {1280, 1024};
    auto exceeds = [&](const std::string& file) {
        return exceedsScreen(reinterpret_cast<const unsigned char*>(file.data()), file.size(), screen);
    };
    EXPECT_TRUE(exceeds(png(20000, 20000)));
    // One pixel too many on either axis is enough, even when the other is tiny; exactly 1280 x
    // 1024 still fits.
    EXPECT_TRUE(exceeds(png(1281, 10)));
    EXPECT_TRUE(exceeds(png(10, 1025)));
    EXPECT_FALSE(exceeds(png(1280, 1024)));
    EXPECT_FALSE(exceeds(png(1, 1)));
    // A size that cannot be read counts as not exceeding the screen.
    EXPECT_FALSE(exceeds("not an image, left to the renderer to refuse"));
}
