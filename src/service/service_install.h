#pragma once
// "--install-service" and "--uninstall-service": the service manager's
// entry for this executable, from section "Service" of its settings.
#include <string>

#include "service/service_settings.h"

// Each reports its outcome in words and answers 0 or the Windows error
// code (5 without administrator rights, 1073 when the service exists,
// 1060 when it does not).
int installService(const ServiceSettings& settings, const std::wstring& executablePath);
int uninstallService(const ServiceSettings& settings);
