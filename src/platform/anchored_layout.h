#pragma once
// How a control of a resizable dialog follows the dialog's size: pure
// rectangle arithmetic, so that it is tested without a window.
#include "platform/window_placement.h"

// What a control does when the dialog's client area changes size. A control
// that grows keeps its left and top edges and moves its right or bottom edge
// with the dialog's; one that moves keeps its size and its distance to the
// right or bottom edge.
enum Anchor : unsigned {
    kAnchorStays = 0,
    kGrowsInWidth = 1,
    kGrowsInHeight = 2,
    kMovesRight = 4,
    kMovesDown = 8,
};

// The control's rectangle (client coordinates) when the client area is
// `grownX` wider and `grownY` taller than when `initial` was recorded.
ScreenRect anchoredPlacement(const ScreenRect& initial, unsigned anchor, int grownX, int grownY);
