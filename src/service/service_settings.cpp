#include "service/service_settings.h"

#include "settings/setting_values.h"
#include "settings/text_split.h"

namespace {
const wchar_t kServiceSection[] = L"Service";
const wchar_t kVirtualAccountPrefix[] = L"NT SERVICE\\";

// Plain decimal seconds up to a day; no sign, no spaces inside.
bool parseSeconds(std::wstring text, unsigned long& seconds) {
    trimWhitespace(text);
    if (text.empty() || text.size() > 5) return false;
    unsigned long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<unsigned long>(c - L'0');
    }
    if (value > kLongestServiceDelaySeconds) return false;
    seconds = value;
    return true;
}

bool parseStartType(const std::wstring& text, ServiceStartType& type) {
    if (text.empty() || text == L"auto") type = ServiceStartType::automatic;
    else if (text == L"delayed") type = ServiceStartType::delayed;
    else if (text == L"demand") type = ServiceStartType::demand;
    else if (text == L"disabled") type = ServiceStartType::disabled;
    else return false;
    return true;
}

// The built-in accounts by the names the service manager knows them by; a
// virtual account needs a name of its own after the prefix.
bool parseAccount(const std::wstring& text, std::wstring& account) {
    if (text == L"LocalSystem") account.clear();
    else if (text.empty() || text == L"LocalService") account = L"NT AUTHORITY\\LocalService";
    else if (text == L"NetworkService") account = L"NT AUTHORITY\\NetworkService";
    else if (text.compare(0, sizeof kVirtualAccountPrefix / sizeof(wchar_t) - 1, kVirtualAccountPrefix) == 0 &&
             text.size() > sizeof kVirtualAccountPrefix / sizeof(wchar_t) - 1 &&
             text.find(L'\\', sizeof kVirtualAccountPrefix / sizeof(wchar_t) - 1) == std::wstring::npos)
        account = text;
    else return false;
    return true;
}

std::wstring dependencyList(const std::wstring& text) {
    std::vector<std::wstring> names;
    splitBySeparator(text, L";", names);
    std::wstring list;
    for (std::wstring& name : names) {
        trimWhitespace(name);
        if (name.empty()) continue;
        list += name;
        list += L'\0';
    }
    if (!list.empty()) list += L'\0';
    return list;
}
}  // namespace

std::wstring defaultServiceName(const std::wstring& executablePath) {
    size_t slash = executablePath.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? executablePath : executablePath.substr(slash + 1);
    if (name.size() > 4) {
        std::wstring extension = name.substr(name.size() - 4);
        for (wchar_t& c : extension)
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (extension == L".exe") name.resize(name.size() - 4);
    }
    return name;
}

bool readServiceSettings(SettingsSource& settings, const std::wstring& executablePath,
                         const std::wstring& productName, ServiceSettings& service, std::wstring& badKey) {
    readSetting(settings, kServiceSection, L"Service Name", service.name);
    trimWhitespace(service.name);
    if (service.name.empty()) service.name = defaultServiceName(executablePath);
    if (service.name.empty() || service.name.find_first_of(L"\\/") != std::wstring::npos) {
        badKey = L"Service Name";
        return false;
    }
    readSetting(settings, kServiceSection, L"Display Name", service.displayName);
    if (service.displayName.empty()) service.displayName = productName.empty() ? service.name : productName;
    readSetting(settings, kServiceSection, L"Description", service.description);

    if (!parseStartType(settingValue(settings, kServiceSection, L"Start Type"), service.startType)) {
        badKey = L"Start Type";
        return false;
    }
    std::wstring account = settingValue(settings, kServiceSection, L"Account");
    trimWhitespace(account);
    if (!parseAccount(account, service.account)) {
        badKey = L"Account";
        return false;
    }
    service.dependencies = dependencyList(settingValue(settings, kServiceSection, L"Dependencies"));

    std::wstring restart = settingValue(settings, kServiceSection, L"Restart On Failure");
    unsigned long seconds = 0;
    if (!restart.empty()) {
        if (!parseSeconds(restart, seconds)) {
            badKey = L"Restart On Failure";
            return false;
        }
        service.restartDelaySeconds = static_cast<long>(seconds);
    }
    std::wstring timeout = settingValue(settings, kServiceSection, L"Stop Timeout");
    if (!timeout.empty()) {
        if (!parseSeconds(timeout, seconds)) {
            badKey = L"Stop Timeout";
            return false;
        }
        service.stopTimeoutSeconds = seconds;
    }

    std::wstring stopClass = settingValue(settings, kServiceSection, L"Stop Class");
    trimWhitespace(stopClass);
    service.stopClass = jniClassName(stopClass);
    readSetting(settings, kServiceSection, L"Stop Method", service.stopMethod);
    trimWhitespace(service.stopMethod);
    std::wstring parameters = settingValue(settings, kServiceSection, L"Stop Parameters");
    trimWhitespace(parameters);
    splitCommandLine(parameters, service.stopParameters);
    return true;
}
