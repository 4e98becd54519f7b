// The check of an application's .ico file: its directory and every image
// it lists, byte by byte as the files would hold them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brand/icon_file.h"

namespace {

// Low byte first, as .ico directories and bitmap headers store their numbers.
void put16(std::string& b, uint32_t v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
void put32(std::string& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
// PNG stores its numbers high byte first, so the chunk length and the image size need this one.
void putBig32(std::string& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xFF);
}

// A 32-bit bitmap image of the size, with its mask.
std::string bitmap(uint32_t width, uint32_t height, uint32_t heightField = 0) {
    std::string b;
    // The height field counts the colour rows and the mask rows together, so it is twice the
    // image's height. A nonzero heightField replaces it to build a header that breaks this rule.
    put32(b, 40), put32(b, width), put32(b, heightField ? heightField : 2 * height), put16(b, 1), put16(b, 32);
    put32(b, 0), put32(b, 0), put32(b, 0), put32(b, 0), put32(b, 0), put32(b, 0);
    // Four bytes a pixel, then a mask of one bit a pixel with rows padded to 32 bits: 16 x 16
    // gives 1024 + 64 bytes, 1128 with the header.
    b += std::string(width * 4 * height + ((width + 31) / 32) * 4 * height, '\x7F');
    return b;
}

std::string png(uint32_t width, uint32_t height) {
    std::string b("\x89PNG\r\n\x1A\n", 8);
    // 13 is the length of the IHDR data: two 4-byte sizes and the five bytes below.
    putBig32(b, 13);
    b += "IHDR";
    putBig32(b, width), putBig32(b, height);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    b += std::string("\x08\x06\x00\x00\x00", 5);
    b += std::string(4, '\0') + std::string(12, '\0');  // CRC and an empty IEND, unchecked
    return b;
}

// The size stands apart from the bytes so that a test can let the directory contradict the image.
struct Image {
    uint32_t width, height;  // as the directory says (256 written as 0)
    std::string bytes;
};

std::string icon(const std::vector<Image>& images, uint32_t type = 1) {
    std::string b;
    put16(b, 0), put16(b, type), put16(b, static_cast<uint32_t>(images.size()));
    // The first image follows the 6-byte header and 16 bytes for each entry: at 22 for one image,
    // at 54 for three.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const Image& image : images) {
        b += char(image.width == 256 ? 0 : image.width), b += char(image.height == 256 ? 0 : image.height);
        b += '\0', b += '\0';
        put16(b, 1), put16(b, 32), put32(b, static_cast<uint32_t>(image.bytes.size())), put32(b, offset);
        offset += static_cast<uint32_t>(image.bytes.size());
    }
    // Same order as the loop above, or the offsets already written would point at the wrong
    // images.
    for (const Image& image : images) b += image.bytes;
    return b;
}

TEST(IconFile, WholeIconsOfBitmapsAndPngImagesPass) {
    std::string error;
    EXPECT_TRUE(checkIconFile(icon({{16, 16, bitmap(16, 16)}}), error)) << error;
    EXPECT_TRUE(checkIconFile(icon({{16, 16, bitmap(16, 16)}, {32, 32, bitmap(32, 32)}, {256, 256, png(256, 256)}}),
                              error))
        << error;
    // The project's own icon, as the resources hold it.
    std::ifstream in(LAUNCHER_SOURCE_DIR "/src/resources/launcher.ico", std::ios::binary);
    std::string own((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty, so this stops the test before the check is
    // blamed.
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(checkIconFile(own, error)) << error;
}

TEST(IconFile, BrokenIconsAreRefusedWithTheReason) {
    // The entry is in order and its 40 bytes lie inside the file, but they begin with neither a
    // PNG signature nor a bitmap header.
    std::string directoryOnly = icon({{16, 16, std::string(40, 'A')}});
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"short", "\0\0\1", "shorter than its 6-byte header"},
        {"cursor", icon({{16, 16, bitmap(16, 16)}}, 2), "type 2"},
        {"no images", icon({}), "holds no images"},
        {"directory cut", icon({{16, 16, bitmap(16, 16)}}).substr(0, 12), "do not fit"},
        {"image cut", icon({{16, 16, bitmap(16, 16)}}).substr(0, 100), "lies outside"},
        {"garbage image", directoryOnly, "neither a PNG image nor a bitmap"},
        {"bitmap of another size", icon({{32, 32, bitmap(16, 16)}}), "where the directory says 32 x 32"},
        {"bitmap without its mask height", icon({{16, 16, bitmap(16, 16, 16)}}), "twice as high"},
        {"bitmap cut short", icon({{16, 16, bitmap(16, 16).substr(0, 500)}}), "cut short"},
        {"png of another size", icon({{48, 48, png(256, 256)}}), "a PNG image of 256 x 256"},
        {"png without header", icon({{16, 16, std::string("\x89PNG\r\n\x1A\n", 8) + std::string(30, 'x')}}),
         "without its IHDR"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(checkIconFile(c.bytes, error)) << c.name;
        // Each case has to fail for its own reason: cutting the file at 100 leaves an image
        // outside it, while a 500-byte bitmap lies inside but is shorter than its header calls
        // for.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
