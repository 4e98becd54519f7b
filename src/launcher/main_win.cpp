#include "launcher/launcher.h"
#include "messages/message_format.h"
#include "platform/trace.h"
#include "service/service_start.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int result;
    {
        Launcher launcher;
        SetThreadLocale(GetSystemDefaultLCID());
        DefWindowProcW(nullptr, 0, 0, 0);
        if (!runAsService(launcher, result)) result = launcher.initialize() ? launcher.run() : -1;
    }
    if (isTracing()) trace({L"exit code ", decimalText(result).c_str()});
    return result;
}

// The image's entry point, in place of the C runtime's start-up code: the
// launcher reads its command line itself, uses no thread-local variables
// and needs none of what that code prepares (argument arrays, an exit
// table, floating-point and signal set-up), which costs about 11 KB. The C
// library DLL sets itself up when it is loaded. Constructors of objects at
// namespace scope still run, in the order the linker lists them.
extern "C" {
using Constructor = void (*)();
extern Constructor __CTOR_LIST__[];

[[noreturn]] void launcherEntry() {
    // The list starts with its length, or -1 when a null entry ends it.
    std::size_t count = reinterpret_cast<std::size_t>(__CTOR_LIST__[0]);
    if (count == std::size_t(-1))
        for (count = 0; __CTOR_LIST__[count + 1] != nullptr; ++count) {
        }
    for (std::size_t i = count; i >= 1; --i) __CTOR_LIST__[i]();
    ExitProcess(UINT(wWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWDEFAULT)));
}
}
