#include "launcher/launcher.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int result;
    {
        Launcher launcher;
        SetThreadLocale(GetSystemDefaultLCID());
        DefWindowProcW(nullptr, 0, 0, 0);
        result = launcher.initialize() ? launcher.run() : -1;
    }
    return result;
}
