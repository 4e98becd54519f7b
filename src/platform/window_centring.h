#pragma once
// Centring of dialogs on the screen.
#include <windows.h>

// Centres `window` over its owner when the owner is visible and not
// minimised, otherwise over the work area of the monitor nearest to it, and
// then moves it as far as needed to lie inside that monitor's work area.
void centreWindow(HWND window);
