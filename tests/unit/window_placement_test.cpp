/*
 * Checks that a window is centred over a rectangle and then moved, never resized, to lie within an
 * area. Each table row gives the window, the rectangle to centre over, the area and the expected
 * place, and one parameterized test runs them all. Width and height are compared with those of the
 * window as well, so a wrong size in a row's expectation is noticed too.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/window_placement.h"
#include "screen_rect_support.h"

namespace {

struct PlacementCase {
    const char* name;
    ScreenRect window, over, area, expected;
};

class CentredPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CentredPlacement, CentresThenKeepsInsideTheArea) {
    const PlacementCase& c = GetParam();
    ScreenRect placed = centredPlacement(c.window, c.over, c.area);
    EXPECT_EQ(placed, c.expected) << c.name;
    EXPECT_EQ(placed.width(), c.window.width());
    EXPECT_EQ(placed.height(), c.window.height());
}

const ScreenRect kScreen = rect(0, 0, 1280, 1024);
const ScreenRect kDialog = rect(0, 0, 300, 200);

// The first row centres 300 by 200 in 1280 by 1024: (1280 - 300) / 2 = 490 and (1024 - 200) / 2 =
// 412. With the owner over the right edge, centring gives left 1150 and right 1450, so the window
// moves back to left 980. A window wider than the area would start at -60; the top-left limit wins
// and it starts at 0.
const PlacementCase kCases[] = {
        PlacementCase{"over the whole work area", kDialog, kScreen, kScreen, rect(490, 412, 790, 612)},
        PlacementCase{"over an owner, where it was does not matter", rect(900, 900, 1200, 1100),
                      rect(100, 100, 700, 500), kScreen, rect(250, 200, 550, 400)},
        PlacementCase{"work area below a top task bar", kDialog, rect(0, 40, 1280, 1024),
                      rect(0, 40, 1280, 1024), rect(490, 432, 790, 632)},
        PlacementCase{"owner hanging over the right and bottom edges", kDialog, rect(1100, 900, 1500, 1200),
                      kScreen, rect(980, 824, 1280, 1024)},
        PlacementCase{"owner hanging over the left and top edges", kDialog, rect(-300, -200, 100, 100),
                      kScreen, rect(0, 0, 300, 200)},
        PlacementCase{"owner smaller than the dialog", kDialog, rect(600, 500, 650, 520), kScreen,
                      rect(475, 410, 775, 610)},
        PlacementCase{"second monitor left of the primary", kDialog, rect(-1920, 0, 0, 1080),
                      rect(-1920, 0, 0, 1040), rect(-1110, 440, -810, 640)},
        PlacementCase{"dialog larger than the area keeps its top-left corner inside", rect(0, 0, 1400, 1100),
                      kScreen, kScreen, rect(0, 0, 1400, 1100)},
        PlacementCase{"odd difference rounds towards the top-left", rect(0, 0, 301, 201), kScreen, kScreen,
                      rect(489, 411, 790, 612)},
        PlacementCase{"coordinates near the end of the range do not wrap", kDialog,
                      rect(INT_MAX - 1000, 0, INT_MAX - 100, 1000), rect(INT_MAX - 1000, 0, INT_MAX - 100, 1000),
                      rect(INT_MAX - 700, 400, INT_MAX - 400, 600)}};

INSTANTIATE_TEST_SUITE_P(Cases, CentredPlacement, ::testing::ValuesIn(kCases));

}  // namespace
