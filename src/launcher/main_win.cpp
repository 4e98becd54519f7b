#include "launcher/launcher.h"
#include "messages/message_format.h"
#include "platform/trace.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int result;
    {
        Launcher launcher;
        SetThreadLocale(GetSystemDefaultLCID());
        DefWindowProcW(nullptr, 0, 0, 0);
        result = launcher.initialize() ? launcher.run() : -1;
    }
    if (isTracing()) trace({L"exit code ", decimalText(result).c_str()});
    return result;
}
