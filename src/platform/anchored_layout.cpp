/*
 * Shifts or stretches a recorded rectangle by the dialog's growth, each axis on its own.
 */
#include "platform/anchored_layout.h"

ScreenRect anchoredPlacement(const ScreenRect& initial, unsigned anchor, int grownX, int grownY) {
    ScreenRect placed = initial;
    // With `grownX` 30, a control spanning 10 to 50 ends at 40 to 80 if it moves and at 10 to 80
    // if it grows. Moving wins when both bits are set.
    if (anchor & kMovesRight) {
        placed.left += grownX;
        placed.right += grownX;
    } else if (anchor & kGrowsInWidth) {
        placed.right += grownX;
    }
    if (anchor & kMovesDown) {
        placed.top += grownY;
        placed.bottom += grownY;
    } else if (anchor & kGrowsInHeight) {
        placed.bottom += grownY;
    }
    // A dialog held at its minimum size never shrinks a control past nothing.
    if (placed.right < placed.left) placed.right = placed.left;
    if (placed.bottom < placed.top) placed.bottom = placed.top;
    return placed;
}
