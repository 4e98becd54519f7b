#include "service/service_start.h"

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

// What the service's main function needs; the dispatcher passes it no
// context of its own.
struct ServiceRun {
    Launcher* launcher = nullptr;
    ServiceSession* session = nullptr;
    bool settingsUsable = true;
    std::wstring badKey;
    std::wstring badValue;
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
        if (!run.settingsUsable)
            showFormattedError(nullptr, loadText(kServiceSettingUnusable), {run.badKey, run.badValue});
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

}  // namespace

bool runAsService(Launcher& launcher, int& result) {
    std::wstring settingsPath;
    std::wstring executable;
    if (!launcher.modulePath(executable) || !launcher.settingsFilePath(settingsPath)) return false;
    launcher.readProductInformation(settingsPath);
    LayeredSettingsSource settings(settingsPath, launcher.embeddedSettingsText());
    FileSettingsSource& layered = settings;
    if (!settingIs(layered, kApplicationSection, L"Application Type", L"service")) return false;

    startTrace();
    ServiceSettings service;
    ServiceRun run;
    run.settingsUsable = readServiceSettings(layered, executable, launcher.productName, service, run.badKey);
    if (!run.settingsUsable) run.badValue = settingValue(layered, L"Service", run.badKey.c_str());

    std::wstring word = firstArgument();
    if (word == kInstallWord || word == kUninstallWord) {
        trace({L"service ", service.name.c_str(), word == kInstallWord ? L": install" : L": uninstall"});
        if (!run.settingsUsable) {
            showFormattedError(nullptr, loadText(kServiceSettingUnusable), {run.badKey, run.badValue});
            result = ERROR_INVALID_PARAMETER;
        } else {
            result = word == kInstallWord ? installService(service, executable) : uninstallService(service);
        }
        return true;
    }

    std::wstring errorFile = settingValue(layered, kApplicationSection, L"Error File");
    if (!errorFile.empty()) expandEnvironment(errorFile);
    ServiceSession session(service, errorFile);
    run.launcher = &launcher;
    run.session = &session;
    run.finished.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!run.finished) return false;
    activeRun = &run;
    SERVICE_TABLE_ENTRYW table[] = {{&service.name[0], &serviceMain}, {nullptr, nullptr}};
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
