#pragma once
// Where a window goes when it is centred: pure rectangle arithmetic, shared
// by the launcher's dialogs.

// Screen rectangle, right and bottom exclusive.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

inline bool operator==(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The window's rectangle moved so that its centre lies on the centre of
// `over`, then moved as little as needed to lie inside `area`. A window
// larger than the area keeps its top-left corner in it, so that the caption
// stays reachable. The size never changes.
ScreenRect centredPlacement(const ScreenRect& window, const ScreenRect& over, const ScreenRect& area);
