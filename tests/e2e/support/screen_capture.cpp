/*
 * Runs two ImageMagick programs through runProcess. One grabs the X root window into a temporary
 * PPM file, which take() reads back and parses by hand into an RGB array; the other writes a file
 * of one colour. A Screenshot holds nothing until take() has returned true, and after that at()
 * reads the parsed pixels while saveAs() writes the PPM bytes as they came.
 */
#include "screen_capture.h"

#include <unistd.h>

#include <cctype>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

namespace {

// Debian's imagemagick, by path: whatever else may be on PATH under the name.
const char kImport[] = "/usr/bin/import";
const char kConvert[] = "/usr/bin/convert";

// The next header field of a binary PPM (P6), comments skipped.
bool nextNumber(const std::string& text, size_t& at, int& value) {
    // Loops because a comment line may be followed by more white space or by another comment
    // before the number.
    for (;;) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at < text.size() && text[at] == '#') {
            while (at < text.size() && text[at] != '\n') ++at;
            continue;
        }
        break;
    }
    size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        value = value * 10 + (text[at++] - '0');
    return at > start;
}

}  // namespace

// The channels are promoted to int before the subtraction, so the difference can go negative. The
// bound is inclusive: 250 against 255 passes with a tolerance of 5.
bool closeTo(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string hexText(const Rgb& color) {
    // Exactly "#", six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.r, color.g, color.b);
    return text;
}

bool Screenshot::take() {
    width_ = height_ = 0;
    pixels_.clear();
    error_.clear();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) {
        error_ = "no DISPLAY (is the rig's session running?)";
        return false;
    }
    // The process id keeps test processes that run at the same time from writing to the same file.
    std::string file = (fs::temp_directory_path() / ("e2e-screen-" + std::to_string(getpid()) + ".ppm")).string();
    ProcessResult taken = runProcess(
        {kImport, "-silent", "-display", display, "-window", "root", "-depth", "8", "ppm:" + file},
        std::chrono::seconds(30));
    {
        // The inner block closes the stream before the file is removed. Reading comes before the
        // status check so that the failure returns below leave no temporary file behind.
        std::ifstream in(file, std::ios::binary);
        ppm_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(file.c_str());
    if (taken.exitStatus != 0) {
        error_ = "import failed with status " + std::to_string(taken.exitStatus);
        return false;
    }
    // Starts behind the two characters "P6". A maximum of 255 means one byte per sample, which the
    // size and index calculations rely on.
    size_t at = 2;
    int maxValue = 0;
    if (ppm_.compare(0, 2, "P6") != 0 || !nextNumber(ppm_, at, width_) || !nextNumber(ppm_, at, height_) ||
        !nextNumber(ppm_, at, maxValue) || maxValue != 255 || at >= ppm_.size()) {
        error_ = "import wrote no 8-bit PPM";
        return false;
    }
    ++at;  // the one white-space character after the header
    // Widened before multiplying, so the product is not computed in int. A 1024x768 screen needs
    // 2359296 bytes; extra bytes behind them are ignored.
    size_t size = static_cast<size_t>(width_) * height_ * 3;
    if (ppm_.size() - at < size) {
        error_ = "the PPM is cut short";
        return false;
    }
    pixels_.assign(ppm_.begin() + static_cast<std::ptrdiff_t>(at),
                   ppm_.begin() + static_cast<std::ptrdiff_t>(at + size));
    return true;
}

Rgb Screenshot::at(int x, int y) const {
    Rgb color;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return color;
    // Row by row, three bytes per pixel: on a screen 100 wide, (2, 1) starts at byte (100 + 2) * 3
    // = 306.
    size_t index = (static_cast<size_t>(y) * width_ + x) * 3;
    color.r = pixels_[index];
    color.g = pixels_[index + 1];
    color.b = pixels_[index + 2];
    return color;
}

void Screenshot::saveAs(const fs::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ppm_;
}

void writeSolidImage(const fs::path& file, int width, int height, const Rgb& color) {
    // Pixels only: no text, time or gamma chunks in a PNG. Wine's GDI+
    // reads those through a metadata reader that crashes now and then in a
    // 32-bit process under qemu-user; the pixels are what the tests look at.
    ProcessResult made = runProcess({kConvert, "-size", std::to_string(width) + "x" + std::to_string(height),
                                     "xc:" + hexText(color), "-strip", "-define", "png:exclude-chunks=all",
                                     file.string()},
                                    std::chrono::seconds(30));
    if (made.exitStatus != 0 || !fs::exists(file))
        throw std::runtime_error("convert could not write " + file.string());
}

}  // namespace e2e
