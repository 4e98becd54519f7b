#include "icon_file.h"

#include <cstdint>

namespace {

uint32_t little(const std::string& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(b[at + i]);
    return value;
}

uint32_t big32(const std::string& b, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(b[at + i]);
    return value;
}

std::string number(uint64_t n) { return std::to_string(n); }

const char kPngSignature[] = "\x89PNG\r\n\x1A\n";

// A PNG image: the signature, then the IHDR chunk with its width and height.
bool checkPng(const std::string& image, uint32_t width, uint32_t height, std::string& problem) {
    if (image.size() < 33 || image.compare(12, 4, "IHDR") != 0 || big32(image, 8) != 13) {
        problem = "a PNG image without its IHDR header";
        return false;
    }
    uint32_t w = big32(image, 16), h = big32(image, 20);
    if (w != width || h != height) {
        problem = "a PNG image of " + number(w) + " x " + number(h) + " where the directory says " + number(width) +
                  " x " + number(height);
        return false;
    }
    return true;
}

// A device-independent bitmap as icons hold it: the header, the colour
// table, the colour bits and the mask, its height counting both.
bool checkBitmap(const std::string& image, uint32_t width, uint32_t height, std::string& problem) {
    if (image.size() < 40) {
        problem = "neither a PNG image nor a bitmap (" + number(image.size()) + " bytes)";
        return false;
    }
    uint32_t headerSize = little(image, 0, 4);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124) {
        problem = "neither a PNG image nor a bitmap (its first bytes are no bitmap header)";
        return false;
    }
    int32_t w = static_cast<int32_t>(little(image, 4, 4));
    int32_t h = static_cast<int32_t>(little(image, 8, 4));
    uint32_t planes = little(image, 12, 2), bits = little(image, 14, 2), compression = little(image, 16, 4);
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        compression != 0) {
        problem = "a bitmap with " + number(planes) + " planes, " + number(bits) + " bits a pixel, compression " +
                  number(compression) + " (an icon's has 1 plane, 1 to 32 bits, none)";
        return false;
    }
    if (w <= 0 || h <= 0 || static_cast<uint32_t>(w) != width || static_cast<uint32_t>(h) != 2 * height) {
        problem = "a bitmap of " + number(static_cast<uint32_t>(w)) + " x " + number(static_cast<uint32_t>(h)) +
                  " where the directory says " + number(width) + " x " + number(height) + " (twice as high with its mask)";
        return false;
    }
    uint64_t colours = bits <= 8 ? (uint64_t(1) << bits) : 0;
    uint32_t used = little(image, 32, 4);
    if (bits <= 8 && used != 0 && used < colours) colours = used;
    uint64_t colourRow = ((uint64_t(width) * bits + 31) / 32) * 4;
    uint64_t maskRow = ((uint64_t(width) + 31) / 32) * 4;
    uint64_t needed = headerSize + colours * 4 + (colourRow + maskRow) * height;
    if (needed > image.size()) {
        problem = "a bitmap cut short: " + number(image.size()) + " bytes where its size needs " + number(needed);
        return false;
    }
    return true;
}

}  // namespace

bool checkIconFile(const std::string& bytes, std::string& error) {
    if (bytes.size() < 6) {
        error = "not an icon file: shorter than its 6-byte header";
        return false;
    }
    uint32_t reserved = little(bytes, 0, 2), type = little(bytes, 2, 2), count = little(bytes, 4, 2);
    if (reserved != 0 || type != 1) {
        error = "not an icon file: its header says reserved " + number(reserved) + ", type " + number(type) +
                " (an icon has 0 and 1)";
        return false;
    }
    if (count == 0) {
        error = "the icon holds no images";
        return false;
    }
    if (6 + 16 * uint64_t(count) > bytes.size()) {
        error = "the icon is cut short: " + number(count) + " directory entries do not fit in " +
                number(bytes.size()) + " bytes";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = 6 + 16 * size_t(i);
        uint32_t width = static_cast<unsigned char>(bytes[entry]);
        uint32_t height = static_cast<unsigned char>(bytes[entry + 1]);
        if (width == 0) width = 256;
        if (height == 0) height = 256;
        uint32_t size = little(bytes, entry + 8, 4), offset = little(bytes, entry + 12, 4);
        std::string which = "image " + number(i + 1) + " (" + number(size) + " bytes at " + number(offset) + ")";
        if (size == 0 || uint64_t(offset) + size > bytes.size() || offset < 6 + 16 * uint64_t(count)) {
            error = "the icon is broken: " + which + " lies outside the file's " + number(bytes.size()) +
                    " bytes or over its directory";
            return false;
        }
        std::string image = bytes.substr(offset, size);
        std::string problem;
        bool png = image.compare(0, 8, std::string(kPngSignature, 8)) == 0;
        if (!(png ? checkPng(image, width, height, problem) : checkBitmap(image, width, height, problem))) {
            error = "the icon is broken: " + which + " is " + problem;
            return false;
        }
    }
    return true;
}
