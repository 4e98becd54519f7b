#include "service/service_install.h"

#include <windows.h>

#include "messages/messages.h"
#include "platform/owned_handle.h"
#include "platform/trace.h"

namespace {

const wchar_t kEventSourcesKey[] = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";
// The recovery actions' failure count starts again after a day without one.
constexpr DWORD kFailureResetSeconds = 86400;
// Error, warning and information events.
constexpr DWORD kEventTypes = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
// What the system waits beyond "Stop Timeout" at shutdown: the service's
// own report that it gave up comes first.
constexpr DWORD kShutdownSlackMillis = 5000;

DWORD startTypeOf(ServiceStartType type) {
    switch (type) {
    case ServiceStartType::demand: return SERVICE_DEMAND_START;
    case ServiceStartType::disabled: return SERVICE_DISABLED;
    default: return SERVICE_AUTO_START;
    }
}

DWORD changeConfig(SC_HANDLE service, DWORD level, void* info) {
    DWORD error = ChangeServiceConfig2W(service, level, info) ? ERROR_SUCCESS : GetLastError();
    if (error != ERROR_SUCCESS && isTracing())
        trace({L"service configuration ", decimalText(static_cast<int32_t>(level)).c_str(), L" failed, error ",
               decimalText(static_cast<int32_t>(error)).c_str()});
    return error;
}

// The settings that CreateServiceW has no parameter for.
DWORD configure(SC_HANDLE service, const ServiceSettings& settings) {
    DWORD error = ERROR_SUCCESS;
    if (!settings.description.empty()) {
        SERVICE_DESCRIPTIONW description{const_cast<wchar_t*>(settings.description.c_str())};
        error = changeConfig(service, SERVICE_CONFIG_DESCRIPTION, &description);
    }
    if (error == ERROR_SUCCESS && settings.startType == ServiceStartType::delayed) {
        SERVICE_DELAYED_AUTO_START_INFO delayed{TRUE};
        error = changeConfig(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, &delayed);
    }
    if (error == ERROR_SUCCESS && settings.restartDelaySeconds >= 0) {
        DWORD delay = static_cast<DWORD>(settings.restartDelaySeconds) * 1000;
        SC_ACTION restarts[3] = {{SC_ACTION_RESTART, delay}, {SC_ACTION_RESTART, delay}, {SC_ACTION_RESTART, delay}};
        SERVICE_FAILURE_ACTIONSW actions{};
        actions.dwResetPeriod = kFailureResetSeconds;
        actions.cActions = 3;
        actions.lpsaActions = restarts;
        error = changeConfig(service, SERVICE_CONFIG_FAILURE_ACTIONS, &actions);
        // A service that stops with an error code of its own has failed too,
        // not only one whose process died.
        SERVICE_FAILURE_ACTIONS_FLAG onErrors{TRUE};
        if (error == ERROR_SUCCESS) error = changeConfig(service, SERVICE_CONFIG_FAILURE_ACTIONS_FLAG, &onErrors);
    }
    if (error == ERROR_SUCCESS) {
        SERVICE_PRESHUTDOWN_INFO preshutdown{settings.stopTimeoutSeconds * 1000 + kShutdownSlackMillis};
        error = changeConfig(service, SERVICE_CONFIG_PRESHUTDOWN_INFO, &preshutdown);
    }
    return error;
}

// The event viewer finds the text of the service's events in the image's
// own message table.
DWORD registerEventSource(const std::wstring& name, const std::wstring& executablePath) {
    RegistryKey key;
    LONG error = RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kEventSourcesKey + name).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                 nullptr, key.receive(), nullptr);
    if (error != ERROR_SUCCESS) return static_cast<DWORD>(error);
    error = RegSetValueExW(key.get(), L"EventMessageFile", 0, REG_EXPAND_SZ,
                           reinterpret_cast<const BYTE*>(executablePath.c_str()),
                           static_cast<DWORD>((executablePath.size() + 1) * sizeof(wchar_t)));
    DWORD types = kEventTypes;
    if (error == ERROR_SUCCESS)
        error = RegSetValueExW(key.get(), L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&types),
                               sizeof types);
    return static_cast<DWORD>(error);
}

int reportOutcome(unsigned successId, unsigned failureId, const std::wstring& name, DWORD error) {
    if (isTracing()) trace({L"service ", name.c_str(), L": result ", decimalText(static_cast<int32_t>(error)).c_str()});
    if (error == ERROR_SUCCESS) showInformation(nullptr, formatMessage(loadText(successId), {name}));
    else showFormattedError(nullptr, loadText(failureId), {name, static_cast<long>(error)});
    return static_cast<int>(error);
}

}  // namespace

int installService(const ServiceSettings& settings, const std::wstring& executablePath) {
    ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE));
    if (!manager) return reportOutcome(kServiceInstalled, kServiceNotInstalled, settings.name, GetLastError());
    // Quoted: a path with spaces would otherwise be run as its first word.
    std::wstring image = L"\"" + executablePath + L"\"";
    ServiceHandle service(CreateServiceW(
        manager.get(), settings.name.c_str(), settings.displayName.c_str(),
        SERVICE_CHANGE_CONFIG | SERVICE_START | DELETE, SERVICE_WIN32_OWN_PROCESS, startTypeOf(settings.startType),
        SERVICE_ERROR_NORMAL, image.c_str(), nullptr, nullptr,
        settings.dependencies.empty() ? nullptr : settings.dependencies.c_str(),
        settings.account.empty() ? nullptr : settings.account.c_str(), nullptr));
    if (!service) return reportOutcome(kServiceInstalled, kServiceNotInstalled, settings.name, GetLastError());
    DWORD error = configure(service.get(), settings);
    if (error == ERROR_SUCCESS) error = registerEventSource(settings.name, executablePath);
    // Half a service is none: a failed install leaves nothing behind, so
    // that the next try starts afresh.
    if (error != ERROR_SUCCESS) {
        DeleteService(service.get());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, (kEventSourcesKey + settings.name).c_str());
    }
    return reportOutcome(kServiceInstalled, kServiceNotInstalled, settings.name, error);
}

int uninstallService(const ServiceSettings& settings) {
    ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return reportOutcome(kServiceRemoved, kServiceNotRemoved, settings.name, GetLastError());
    ServiceHandle service(OpenServiceW(manager.get(), settings.name.c_str(), DELETE));
    DWORD error = ERROR_SUCCESS;
    if (!service || !DeleteService(service.get())) error = GetLastError();
    if (error == ERROR_SUCCESS) RegDeleteKeyW(HKEY_LOCAL_MACHINE, (kEventSourcesKey + settings.name).c_str());
    return reportOutcome(kServiceRemoved, kServiceNotRemoved, settings.name, error);
}
