#pragma once
// The own splash window: a borderless popup of exactly the image's size,
// centred on the primary screen, that paints the image rendered once into a
// bitmap. It lives on the thread that creates it.
#include <windows.h>

#include <string>

#include "platform/owned_gdi_object.h"
#include "splash/splash_screen.h"

class SplashScreen {
public:
    // Registers the window class (without the drop shadow unless asked for)
    // and creates the window on the calling thread; a missing or unreadable
    // image gives a window of 0 x 0. False when no window could be made.
    bool create(const std::wstring& imagePath, bool shadow);

    HWND window = nullptr;
    GdiObject bitmap;  // the rendered image; empty when it could not be read
    int width = 0;
    int height = 0;
};

extern const wchar_t kSplashWindowClass[];
