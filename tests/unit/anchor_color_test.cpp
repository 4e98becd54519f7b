/*
 * Runs parseAnchorColor over a table of texts, one test per row. A row states the expected verdict
 * and, for an accepted text, the three channel values. The single test body serves both outcomes:
 * it gives the colour known values before the call, then compares the result with the row's
 * numbers or with those same known values. A new input therefore needs only a new row.
 */
#include <gtest/gtest.h>

#include "runtime/anchor_color.h"

namespace {

struct AnchorCase {
    std::wstring text;
    // Also picks the branch that checks the colour, so the zeros in rejected rows are never
    // compared.
    bool accepted;
    int red, green, blue;  // expected when accepted
};

class ParseAnchorColor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(ParseAnchorColor, TakesOnlyThreeNumbersUpTo255) {
    const AnchorCase& c = GetParam();
    // A recognisable colour that a rejected text must leave untouched.
    RgbColor color;
    color.red = 1;
    color.green = 2;
    color.blue = 3;
    EXPECT_EQ(parseAnchorColor(c.text, color), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(color.red, c.red);
        EXPECT_EQ(color.green, c.green);
        EXPECT_EQ(color.blue, c.blue);
    } else {
        // For "0,0,4294967296" a parser that stored each number as it read it would leave red at 0
        // and fail here.
        EXPECT_EQ(color.red, 1);
        EXPECT_EQ(color.green, 2);
        EXPECT_EQ(color.blue, 3);
    }
}

// Blanks and tabs around a number are accepted but not inside one, and leading zeros stay decimal,
// so "007" is 7. 4294967296 is 2^32, which would wrap to 0 in 32-bit arithmetic and then look in
// range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAnchorColor,
    ::testing::Values(AnchorCase{L"255,0,0", true, 255, 0, 0},
                      AnchorCase{L"0,0,255", true, 0, 0, 255},
                      AnchorCase{L"128,0,128", true, 128, 0, 128},
                      AnchorCase{L"12,34,56", true, 12, 34, 56},
                      AnchorCase{L" 10 , 20 ,\t30 ", true, 10, 20, 30},
                      AnchorCase{L"007,000,255", true, 7, 0, 255},
                      // a single comma: the default stays
                      AnchorCase{L"255,0", false, 0, 0, 0},
                      // nothing after the second comma
                      AnchorCase{L"255,0,", false, 0, 0, 0},
                      AnchorCase{L"255,0,  ", false, 0, 0, 0},
                      AnchorCase{L"", false, 0, 0, 0},
                      AnchorCase{L"255", false, 0, 0, 0},
                      AnchorCase{L",,", false, 0, 0, 0},
                      AnchorCase{L",0,0", false, 0, 0, 0},
                      AnchorCase{L"0,,0", false, 0, 0, 0},
                      // out of range or not a number
                      AnchorCase{L"256,0,0", false, 0, 0, 0},
                      AnchorCase{L"0,0,4294967296", false, 0, 0, 0},
                      AnchorCase{L"-1,0,0", false, 0, 0, 0},
                      AnchorCase{L"0x10,0,0", false, 0, 0, 0},
                      AnchorCase{L"1 0,0,0", false, 0, 0, 0},
                      AnchorCase{L"red,green,blue", false, 0, 0, 0},
                      // a fourth part
                      AnchorCase{L"1,2,3,4", false, 0, 0, 0}));

}  // namespace
