#pragma once
// Section "Service" of the settings: how the service is installed and how
// a stop reaches the Java program.
#include <string>
#include <vector>

#include "settings/settings_source.h"

enum class ServiceStartType { automatic, delayed, demand, disabled };

struct ServiceSettings {
    std::wstring name;
    std::wstring displayName;
    std::wstring description;
    ServiceStartType startType = ServiceStartType::automatic;
    // As the service manager takes it; empty for LocalSystem.
    std::wstring account;
    // The names, each ended by a null, the list by one more; empty for none.
    std::wstring dependencies;
    // Seconds before each restart after a failure; negative for no recovery actions.
    long restartDelaySeconds = -1;
    // JNI form; empty: the main class.
    std::wstring stopClass;
    // Empty: the stop is System.exit(0).
    std::wstring stopMethod;
    std::vector<std::wstring> stopParameters;
    unsigned long stopTimeoutSeconds = 30;
};

// The longest "Stop Timeout" and "Restart On Failure" taken, in seconds: a
// day, well inside the milliseconds a status report can carry.
constexpr unsigned long kLongestServiceDelaySeconds = 86400;

// The service's name when "Service Name" is empty: the executable's file
// name without its folder and without ".exe" (any letter case).
std::wstring defaultServiceName(const std::wstring& executablePath);

// Reads the section through the layered settings. False when a value
// cannot be used; badKey then names its key.
bool readServiceSettings(SettingsSource& settings, const std::wstring& executablePath,
                         const std::wstring& productName, ServiceSettings& service, std::wstring& badKey);
