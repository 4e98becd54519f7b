#pragma once
// The link colours that the user chose for web pages, stored as text such as
// "0,0,255" (red, green, blue).
#include <cstdint>
#include <string>

struct RgbColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Three decimal numbers from 0 to 255 separated by commas, each optionally
// surrounded by spaces or tabs. Anything else (fewer commas, an empty or
// non-numeric part, a number above 255, a fourth part) is false and leaves
// `color` alone, so the caller keeps its default.
bool parseAnchorColor(const std::wstring& text, RgbColor& color);
