#pragma once
// What a service reports as it stops: the service manager tells a clean
// stop from a failure by these two numbers, and only a failure sets off
// the recovery actions.
#include <cstdint>

// ERROR_SERVICE_SPECIFIC_ERROR: the real code is the service's own.
constexpr std::uint32_t kServiceSpecificError = 1066;
// The service's own code when the program did not end within "Stop
// Timeout": ERROR_TIMEOUT's number, so that it reads as what it is.
constexpr int kStopTimedOut = 1460;

struct ServiceExitCodes {
    std::uint32_t win32ExitCode = 0;
    std::uint32_t serviceSpecificExitCode = 0;
};

// The launcher's exit code as the service manager is told it: 0 is a clean
// stop, any other code (-1 included) the service's own error.
ServiceExitCodes serviceExitCodes(int launcherExitCode);
