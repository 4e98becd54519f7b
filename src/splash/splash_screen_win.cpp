#include "splash/splash_screen.h"

#include <windows.h>

class SplashScreen {
public:
    HWND window = nullptr;
};

void SplashScreenDeleter::operator()(SplashScreen* splash) const { delete splash; }
