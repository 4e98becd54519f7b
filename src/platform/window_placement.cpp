#include "platform/window_placement.h"

namespace {
// Start of a span of `length` centred on [overStart, overEnd), then kept in
// [areaStart, areaEnd), the start edge winning when it does not fit.
int placedStart(int length, int overStart, int overEnd, int areaStart, int areaEnd) {
    // In 64 bits: coordinates near the ends of the int range must not wrap.
    long long start = static_cast<long long>(overStart) +
                      (static_cast<long long>(overEnd) - overStart - length) / 2;
    if (start + length > areaEnd) start = static_cast<long long>(areaEnd) - length;
    if (start < areaStart) start = areaStart;
    return static_cast<int>(start);
}
}  // namespace

ScreenRect centredPlacement(const ScreenRect& window, const ScreenRect& over, const ScreenRect& area) {
    ScreenRect placed;
    placed.left = placedStart(window.width(), over.left, over.right, area.left, area.right);
    placed.top = placedStart(window.height(), over.top, over.bottom, area.top, area.bottom);
    placed.right = placed.left + window.width();
    placed.bottom = placed.top + window.height();
    return placed;
}
