/*
 * Gathers the window's, the owner's and the monitor's rectangles, leaves the arithmetic to
 * `centredPlacement` and moves the window to the result. When the window's own rectangle or a work
 * area cannot be had, the window stays where it is.
 */
#include "platform/window_centring.h"

#include "platform/window_placement.h"

namespace {
ScreenRect fromRect(const RECT& r) {
    ScreenRect s;
    s.left = r.left;
    s.top = r.top;
    s.right = r.right;
    s.bottom = r.bottom;
    return s;
}

bool workAreaNearest(HWND window, RECT& area) {
    MONITORINFO info;
    // GetMonitorInfoW fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) {
        area = info.rcWork;
        return true;
    }
    // Falls back to the work area of the primary monitor.
    return SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) != FALSE;
}
}  // namespace

void centreWindow(HWND window) {
    RECT own;
    if (!GetWindowRect(window, &own)) return;

    // A hidden or minimised owner has no place on the screen worth following.
    HWND owner = GetWindow(window, GW_OWNER);
    bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);

    RECT area;
    // The owner picks the monitor when it is followed, so the window joins it there even if
    // created on another.
    if (!workAreaNearest(overOwner ? owner : window, area)) return;
    RECT over = area;
    if (overOwner && !GetWindowRect(owner, &over)) over = area;

    ScreenRect placed = centredPlacement(fromRect(own), fromRect(over), fromRect(area));
    // The zero width and height are ignored under SWP_NOSIZE; stacking order and activation stay
    // as they are too.
    SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
