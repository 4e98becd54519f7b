#pragma once
// An image file rendered by GDI+ into a bitmap compatible with the screen.
// GDI+ is bound on first use (loaded from the system folder, its flat API
// looked up by name), so the launcher loads it only when it shows its own
// splash window; it is started once per process and never shut down.
#include <windows.h>

struct RenderedImage {
    HBITMAP bitmap = nullptr;  // the caller owns it; null when nothing could be drawn
    int width = 0;
    int height = 0;
};

// A missing or unreadable file, or no GDI+, gives no bitmap and 0 x 0.
RenderedImage renderSplashImage(const wchar_t* path);

