#include <gtest/gtest.h>

#include "platform/anchored_layout.h"
#include "screen_rect_support.h"

namespace {

struct AnchorCase {
    const char* name;
    unsigned anchor;
    int grownX, grownY;
    ScreenRect expected;
};

// One control at (10,20)-(110,70) of a dialog that grows by 30 x 40 (or shrinks).
class AnchoredPlacement : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchoredPlacement, FollowsTheDialogsEdgesAsAnchored) {
    const AnchorCase& c = GetParam();
    EXPECT_EQ(anchoredPlacement(rect(10, 20, 110, 70), c.anchor, c.grownX, c.grownY), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredPlacement,
    ::testing::Values(
        AnchorCase{"Stays", kAnchorStays, 30, 40, rect(10, 20, 110, 70)},
        AnchorCase{"GrowsInWidth", kGrowsInWidth, 30, 40, rect(10, 20, 140, 70)},
        AnchorCase{"GrowsInBoth", kGrowsInWidth | kGrowsInHeight, 30, 40, rect(10, 20, 140, 110)},
        AnchorCase{"GrowsInWidthMovesDown", kGrowsInWidth | kMovesDown, 30, 40, rect(10, 60, 140, 110)},
        AnchorCase{"MovesRightAndDown", kMovesRight | kMovesDown, 30, 40, rect(40, 60, 140, 110)},
        // Moving wins over growing on the same axis: the size is kept.
        AnchorCase{"MoveBeatsGrow", kMovesRight | kGrowsInWidth, 30, 0, rect(40, 20, 140, 70)},
        AnchorCase{"BackToTheStart", kGrowsInWidth | kGrowsInHeight, 0, 0, rect(10, 20, 110, 70)},
        AnchorCase{"ShrinksBack", kGrowsInWidth | kMovesDown, -5, -5, rect(10, 15, 105, 65)},
        // Shrunk past nothing, a grown control keeps an empty rectangle.
        AnchorCase{"NeverInsideOut", kGrowsInWidth | kGrowsInHeight, -500, -500, rect(10, 20, 10, 20)}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

}  // namespace
