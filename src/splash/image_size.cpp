#include "splash/image_size.h"

#include <cstring>

namespace {

// `bytes` bytes at `at`, most significant first or last.
unsigned number(const unsigned char* at, unsigned bytes, bool bigEndian) {
    unsigned value = 0;
    for (unsigned i = 0; i < bytes; ++i) value = (value << 8) | at[bigEndian ? i : bytes - 1 - i];
    return value;
}

struct HeaderFormat {
    char magic[5];
    unsigned char widthAt, heightAt, bytes;
    bool bigEndian;
};

// PNG's IHDR is always its first chunk; BMP sizes are signed.
const HeaderFormat kFormats[] = {{"\x89PNG", 16, 20, 4, true}, {"GIF8", 6, 8, 2, false}, {"BM", 18, 22, 4, false}};

// Walks the segments up to the first frame header (SOF0 to SOF15 except
// the DHT, JPG and DAC markers that share the range).
bool jpegSize(const unsigned char* file, std::size_t length, unsigned& width, unsigned& height) {
    for (std::size_t at = 2; at + 9 <= length && file[at] == 0xFF; at += 2 + number(file + at + 2, 2, true)) {
        unsigned marker = file[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            height = number(file + at + 5, 2, true);
            width = number(file + at + 7, 2, true);
            return true;
        }
    }
    return false;
}

}  // namespace

bool imageSizeOf(const unsigned char* file, std::size_t length, unsigned& width, unsigned& height) {
    if (length >= 2 && file[0] == 0xFF && file[1] == 0xD8) return jpegSize(file, length, width, height);
    for (const HeaderFormat& format : kFormats) {
        std::size_t magicLength = std::strlen(format.magic);
        if (length < 26 || std::memcmp(file, format.magic, magicLength) != 0) continue;
        // The old BMP core header (12 bytes, 16-bit sizes) is left to the renderer.
        if (magicLength == 2 && file[14] < 40) return false;
        int w = static_cast<int>(number(file + format.widthAt, format.bytes, format.bigEndian));
        int h = static_cast<int>(number(file + format.heightAt, format.bytes, format.bigEndian));
        width = w < 0 ? 0u - w : w;
        height = h < 0 ? 0u - h : h;
        return true;
    }
    return false;
}

bool exceedsScreen(const unsigned char* file, std::size_t length, void* screen) {
    const int* limit = static_cast<const int*>(screen);
    unsigned width = 0, height = 0;
    return imageSizeOf(file, length, width, height) &&
           (width > static_cast<unsigned>(limit[0]) || height > static_cast<unsigned>(limit[1]));
}
