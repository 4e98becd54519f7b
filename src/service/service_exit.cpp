#include "service/service_exit.h"

ServiceExitCodes serviceExitCodes(int launcherExitCode) {
    ServiceExitCodes codes;
    if (launcherExitCode == 0) return codes;
    codes.win32ExitCode = kServiceSpecificError;
    codes.serviceSpecificExitCode = static_cast<std::uint32_t>(launcherExitCode);
    return codes;
}
