#pragma once
// What the rig's Xvfb screen shows, taken with imagemagick's import, and
// images made with its convert for the launcher to show.
#include <cstdint>
#include <string>
#include <vector>

#include "rig.h"

namespace e2e {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Within `tolerance` in each channel (lossy formats shift colours a little).
bool closeTo(const Rgb& a, const Rgb& b, int tolerance);
std::string hexText(const Rgb& color);  // "#RRGGBB"

class Screenshot {
public:
    // The whole screen of the session's DISPLAY; false (with the reason in
    // error()) when it could not be taken.
    bool take();

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;  // black outside the screen
    const std::string& error() const { return error_; }
    // Keeps a copy for a look after a failure.
    void saveAs(const fs::path& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;  // RGB, rows from the top
    std::string ppm_;
    std::string error_;
};

// A file of one solid colour in the format its extension names (png, jpg,
// gif, bmp, ...), made by imagemagick's convert; throws when that fails.
void writeSolidImage(const fs::path& file, int width, int height, const Rgb& color);

}  // namespace e2e
