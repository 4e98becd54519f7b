#pragma once
// Rectangles for the placement tests: built in one line, printed readably.
#include <ostream>

#include "platform/window_placement.h"

// Found by gtest through the argument's namespace (the global one).
inline void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

inline ScreenRect rect(int left, int top, int right, int bottom) {
    ScreenRect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}
