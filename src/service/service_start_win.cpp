#include "service/service_start.h"

#include <optional>

#include "launcher/launcher.h"
#include "messages/messages.h"
#include "platform/trace.h"
#include "service/service_install.h"
#include "service/service_session.h"
#include "settings/file_settings_source.h"
#include "settings/section_names.h"
#include "settings/text_split.h"
#include "vm/vm_option_text.h"

namespace {

const wchar_t kInstallWord[] = L"--install-service";
const wchar_t kUninstallWord[] = L"--uninstall-service";

// What the service's start needs of the settings. A source holds its file
// against other writers while it lives: none may outlive the reading, or
// nobody could edit the settings file while the service runs.
struct ServiceStart {
    std::wstring executable;
    ServiceSettings service;
    bool settingsUsable = true;
    std::wstring badKey;
    std::wstring badValue;
    std::wstring errorFile;
};

// A value of section "Service" that cannot be used, said where the
// messages go at that moment.
void reportUnusableSetting(const ServiceStart& start) {
    showFormattedError(nullptr, loadText(kServiceSettingUnusable), {start.badKey, start.badValue});
}

// What the service's main function needs; the dispatcher passes it no
// context of its own.
struct ServiceRun {
    Launcher* launcher = nullptr;
    ServiceSession* session = nullptr;
    const ServiceStart* start = nullptr;
    int result = -1;
    // Set as the service's main function begins; finished once it is done.
    volatile LONG entered = 0;
    KernelHandle finished;
};
ServiceRun* activeRun = nullptr;

void logToService(const std::wstring& text) {
    if (activeRun != nullptr && activeRun->session != nullptr) activeRun->session->log(text);
}

void WINAPI serviceMain(DWORD argumentCount, wchar_t** arguments) {
    ServiceRun& run = *activeRun;
    InterlockedExchange(&run.entered, 1);
    if (run.session->begin(argumentCount, arguments)) {
        // From here on nothing may wait for a person.
        sendMessagesTo(&logToService);
        Launcher& launcher = *run.launcher;
        launcher.service = run.session;
        if (!run.start->settingsUsable)
            reportUnusableSetting(*run.start);
        else
            run.result = launcher.initialize() ? launcher.run() : -1;
        run.session->reportStopped(run.result);
    }
    SetEvent(run.finished.get());
}

std::wstring firstArgument() {
    std::wstring commandLine = GetCommandLineW();
    trimWhitespace(commandLine);
    std::vector<std::wstring> words;
    splitCommandLine(commandLine, words);
    return words.size() > 1 ? words[1] : std::wstring();
}

// False for an application that is not of the service type.
bool readServiceStart(Launcher& launcher, ServiceStart& start) {
    std::wstring settingsPath;
    if (!launcher.modulePath(start.executable) || !launcher.settingsFilePath(settingsPath)) return false;
    FileSettingsSource file(settingsPath);
    launcher.readProductInformation(file);
    // Without embedded settings, the common case, the file alone is what
    // the layered source would read.
    std::wstring embedded = launcher.embeddedSettingsText();
    std::optional<LayeredSettingsSource> layered;
    if (!embedded.empty()) layered.emplace(settingsPath, embedded);
    FileSettingsSource& settings = layered ? *layered : file;
    if (!settingIs(settings, kApplicationSection, L"Application Type", L"service")) return false;
    start.settingsUsable =
        readServiceSettings(settings, start.executable, launcher.productName, start.service, start.badKey);
    if (!start.settingsUsable) start.badValue = settingValue(settings, L"Service", start.badKey.c_str());
    readSetting(settings, kApplicationSection, L"Error File", start.errorFile);
    if (!start.errorFile.empty()) expandEnvironment(start.errorFile);
    return true;
}

}  // namespace

bool runAsService(Launcher& launcher, int& result) {
    ServiceStart start;
    if (!readServiceStart(launcher, start)) return false;
    startTrace();
    const ServiceSettings& service = start.service;

    std::wstring word = firstArgument();
    if (word == kInstallWord || word == kUninstallWord) {
        trace({L"service ", service.name.c_str(), word == kInstallWord ? L": install" : L": uninstall"});
        if (!start.settingsUsable) {
            reportUnusableSetting(start);
            result = ERROR_INVALID_PARAMETER;
        } else {
            result = word == kInstallWord ? installService(service, start.executable) : uninstallService(service);
        }
        return true;
    }

    ServiceSession session(service, start.errorFile);
    ServiceRun run;
    run.start = &start;
    run.launcher = &launcher;
    run.session = &session;
    run.finished.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!run.finished) return false;
    activeRun = &run;
    SERVICE_TABLE_ENTRYW table[] = {{const_cast<wchar_t*>(service.name.c_str()), &serviceMain}, {nullptr, nullptr}};
    bool dispatched = StartServiceCtrlDispatcherW(table) != FALSE;
    DWORD error = dispatched ? ERROR_SUCCESS : GetLastError();
    if (dispatched) {
        // The dispatcher returns once the service has said it stopped; the
        // launcher's own end comes after that, or the VM ends the process
        // first (System.exit).
        if (InterlockedCompareExchange(&run.entered, 0, 0) != 0) WaitForSingleObject(run.finished.get(), INFINITE);
        result = run.result;
    }
    sendMessagesTo(nullptr);
    launcher.service = nullptr;
    activeRun = nullptr;
    if (error == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT) {
        trace({L"service ", service.name.c_str(), L": not started by the service manager, runs as a program"});
        return false;
    }
    if (!dispatched) {
        if (isTracing()) trace({L"service dispatcher failed, error ", decimalText(static_cast<int32_t>(error)).c_str()});
        result = static_cast<int>(error);
    }
    return true;
}
