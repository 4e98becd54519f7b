// The launcher's side of the portable VM code: its services, its settings
// and the clock of this machine.
#include "launcher/launcher.h"
#include "messages/message_format.h"
#include "messages/messages.h"
#include "platform/console_output.h"
#include "platform/trace.h"
#include "service/service_session.h"
#include "settings/file_system.h"
#include "vm/date_time_path_win.h"
#include "vm/exception_report.h"
#include "vm/main_class_call.h"
#include "vm/vm_creation.h"
#include "vm/vm_hooks.h"

namespace {

class LauncherVmServices : public VmHostServices {
public:
    explicit LauncherVmServices(Launcher& launcher) : launcher_(launcher) {}

    std::wstring text(unsigned stringId) override { return loadText(stringId); }
    // The owner is read at each message: the splash window may come or go.
    void showError(const std::wstring& message) override { ::showError(launcher_.messageOwner, message); }
    void closeSplash() override { launcher_.closeSplash(); }
    void signalStarted() override {
        if (launcher_.startedEvent) SetEvent(launcher_.startedEvent.get());
        if (launcher_.service != nullptr)
            launcher_.service->reportRunning(launcher_.javaVm, launcher_.mainModuleClass, launcher_.mainClass);
    }
    bool reportException(const std::wstring& stackTrace) override {
        if (launcher_.service == nullptr) return showJavaExceptionReport(stackTrace);
        // Written down instead of asked about; the service then ends as failed.
        trace({L"exception report written to the event log"});
        launcher_.service->log(stackTrace);
        return false;
    }
    void createFoldersForFile(const std::wstring& filePath) override { ::createFoldersForFile(filePath); }

private:
    Launcher& launcher_;
};

// System.exit, or a VM that gives up, ends the process inside the VM, past
// the entry point's own "exit code" line, right after the hook: an archive
// that the VM wrote on the way out is kept now or never.
void observeVmEnd(const VmEnd& end) {
    if (!end.aborted && isTracing()) trace({L"exit code ", decimalText(end.exitCode).c_str(), L" (System.exit)"});
    if (currentLauncher == nullptr) return;
    if (end.duringCreation) currentLauncher->markSharingRefused();
    currentLauncher->keepWrittenArchive();
    // The process ends right after this: the service's last report.
    if (currentLauncher->service != nullptr) currentLauncher->service->reportStopped(end.aborted ? 1 : end.exitCode);
}

// The accessor behind the VM hooks. Launcher and listener may each be null, and both are read
// again at every call.
VmEventListener* currentVmEventListener() {
    return currentLauncher != nullptr ? currentLauncher->vmEventListener : nullptr;
}

// If the clock moves on between the two expansions, both file names still carry the same time.
void expandWithLocalTime(StandardStreamFiles& files) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (files.outputFile.find(L'%') != std::wstring::npos) files.outputFile = expandDateTimeInPath(files.outputFile, now);
    if (files.errorFile.find(L'%') != std::wstring::npos) files.errorFile = expandDateTimeInPath(files.errorFile, now);
}

}  // namespace

bool Launcher::createVm() {
    setVmEventListenerAccessor(&currentVmEventListener);
    setVmEndObserver(&observeVmEnd);
    LauncherVmServices services(*this);
    VmCreation creation;
    creation.createJavaVm = createJavaVm;
    creation.options = &vmOptions;
    creation.streams.outputFile = outputFile;
    creation.streams.outputAppend = outputAppend;
    creation.streams.errorFile = errorFile;
    creation.streams.errorAppend = errorAppend;
    creation.expandDateTime = &expandWithLocalTime;
    return ::createVm(creation, &javaVm, &jniEnv, services);
}

MainOutcome Launcher::invokeMainClass() {
    LauncherVmServices services(*this);
    MainClassCall call{mainClass, arguments, findClassFromBootLoader, failureCheck, ibmAllowed || ibmPreferred};
    call.consoleProgram = isConsoleImage();
    call.mainModule = &mainModule;
    call.loadedClass = &mainModuleClass;
    if (!mainModule.empty())
        trace({L"main module ", traced(mainModule, embeddedOrigins.mainClass), L" via LauncherHelper"});
    else
        trace({L"main class ", traced(mainClass, embeddedOrigins.mainClass),
               findClassFromBootLoader != nullptr ? L" via LauncherHelper, else FindClass" : L" via FindClass"});
    return ::invokeMainClass(javaVm, jniEnv, call, services);
}
