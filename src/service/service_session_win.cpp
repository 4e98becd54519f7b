#include "service/service_session.h"

#include "messages/message_format.h"
#include "messages/messages.h"
#include "platform/text_conversion.h"
#include "platform/trace.h"
#include "service/service_exit.h"
#include "settings/file_system.h"
#include "vm/date_time_path_win.h"
#include "vm/stop_method_call.h"

namespace {

// The event id of the image's message table whose text is the event's one
// insertion string.
constexpr DWORD kTextEvent = 1;
// Pending states raise their checkpoint every second; the hint leaves room
// for a busy machine between two reports.
constexpr DWORD kTickMillis = 1000;
constexpr DWORD kPendingWaitHintMillis = 5000;
constexpr DWORD kRunningControls = SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN | SERVICE_ACCEPT_PRESHUTDOWN;

class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
    ~Locked() { LeaveCriticalSection(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION& lock_;
};

bool isPending(DWORD state) {
    return state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
}

void appendLine(const std::wstring& path, std::wstring text) {
    createFoldersForFile(path);
    KernelHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    if (text.empty() || text.back() != L'\n') text += L"\r\n";
    std::string bytes = toCodePage(text, CP_UTF8);
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

ServiceSession::ServiceSession(const ServiceSettings& settings, const std::wstring& errorFile)
    : settings_(settings), errorFile_(errorFile) {
    InitializeCriticalSection(&lock_);
    status_.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
}

ServiceSession::~ServiceSession() {
    if (clockWake_) SetEvent(clockWake_.get());
    if (clock_) WaitForSingleObject(clock_.get(), INFINITE);
    DeleteCriticalSection(&lock_);
}

bool ServiceSession::begin(DWORD argumentCount, wchar_t** arguments) {
    // The first is the service's own name.
    for (DWORD i = 1; i < argumentCount; ++i) startParameters_.emplace_back(arguments[i]);
    statusHandle_ = RegisterServiceCtrlHandlerExW(settings_.name.c_str(), &ServiceSession::onControl, this);
    if (statusHandle_ == nullptr) return false;
    {
        Locked locked(lock_);
        report(SERVICE_START_PENDING, 0);
    }
    trace({L"service ", settings_.name.c_str(), L": start pending"});
    clockWake_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (clockWake_) clock_.reset(CreateThread(nullptr, 0, &ServiceSession::clockMain, this, 0, nullptr));
    return true;
}

void ServiceSession::report(DWORD state, DWORD controlsAccepted) {
    if (status_.dwCurrentState != state) status_.dwCheckPoint = 0;
    status_.dwCurrentState = state;
    status_.dwControlsAccepted = controlsAccepted;
    if (isPending(state)) {
        ++status_.dwCheckPoint;
        status_.dwWaitHint = kPendingWaitHintMillis;
    } else {
        status_.dwCheckPoint = 0;
        status_.dwWaitHint = 0;
    }
    SetServiceStatus(statusHandle_, &status_);
}

void ServiceSession::reportRunning(JavaVM* vm, jclass mainClass, const std::wstring& mainClassName) {
    {
        Locked locked(lock_);
        if (stopped_) return;
        vm_ = vm;
        mainClass_ = mainClass;
        mainClassName_ = mainClassName;
        report(SERVICE_RUNNING, kRunningControls);
    }
    trace({L"service running"});
}

void ServiceSession::vmDestroyed() {
    Locked locked(lock_);
    vm_ = nullptr;
}

void ServiceSession::reportStopped(int launcherExitCode) {
    {
        Locked locked(lock_);
        if (stopped_) return;
        stopped_ = true;
        ServiceExitCodes codes = serviceExitCodes(launcherExitCode);
        status_.dwWin32ExitCode = codes.win32ExitCode;
        status_.dwServiceSpecificExitCode = codes.serviceSpecificExitCode;
        report(SERVICE_STOPPED, 0);
    }
    if (isTracing()) trace({L"service stopped, exit code ", decimalText(launcherExitCode).c_str()});
    if (clockWake_) SetEvent(clockWake_.get());
}

void ServiceSession::log(const std::wstring& text) {
    EventSource source(RegisterEventSourceW(nullptr, settings_.name.c_str()));
    if (source) {
        const wchar_t* strings[] = {text.c_str()};
        ReportEventW(source.get(), EVENTLOG_ERROR_TYPE, 0, kTextEvent, nullptr, 1, 0, strings, nullptr);
    }
    if (errorFile_.empty()) return;
    std::wstring path = errorFile_;
    if (path.find(L'%') != std::wstring::npos) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        path = expandDateTimeInPath(path, now);
    }
    appendLine(path, text);
}

DWORD WINAPI ServiceSession::onControl(DWORD control, DWORD, void*, void* context) {
    ServiceSession& session = *static_cast<ServiceSession*>(context);
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
    case SERVICE_CONTROL_PRESHUTDOWN:
        if (isTracing()) trace({L"service control ", decimalText(static_cast<int32_t>(control)).c_str()});
        session.beginStop();
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void ServiceSession::beginStop() {
    {
        Locked locked(lock_);
        // Controls are taken only while the service runs; a second stop
        // changes nothing, the first one's time limit stands.
        if (stopped_ || stopping_ || vm_ == nullptr) return;
        stopping_ = true;
        stopBegan_ = GetTickCount();
        report(SERVICE_STOP_PENDING, 0);
    }
    // The handler runs on the dispatcher's thread, which must come back at
    // once; the Java program is stopped from a thread of its own.
    stopThread_.reset(CreateThread(nullptr, 0, &ServiceSession::stopMain, this, 0, nullptr));
}

DWORD WINAPI ServiceSession::stopMain(void* parameter) {
    ServiceSession& session = *static_cast<ServiceSession*>(parameter);
    const ServiceSettings& settings = session.settings_;
    if (!settings.stopMethod.empty()) {
        StopMethodCall call{settings.stopClass, settings.stopMethod, settings.stopParameters, session.mainClass_,
                            session.mainClassName_};
        trace({L"service stop: stop method ", settings.stopMethod.c_str()});
        // main returns now, and the VM ends with the program's threads.
        if (callStopMethod(session.vm_, call)) return 0;
        trace({L"service stop: the stop method failed, System.exit(0)"});
    } else {
        trace({L"service stop: System.exit(0)"});
    }
    exitThroughVm(session.vm_, 0);
    return 0;
}

DWORD WINAPI ServiceSession::clockMain(void* parameter) {
    ServiceSession& session = *static_cast<ServiceSession*>(parameter);
    while (WaitForSingleObject(session.clockWake_.get(), kTickMillis) == WAIT_TIMEOUT) session.tick();
    return 0;
}

void ServiceSession::tick() {
    bool overdue = false;
    {
        Locked locked(lock_);
        if (stopped_) return;
        if (stopping_) {
            DWORD waited = GetTickCount() - stopBegan_;
            overdue = waited / 1000 >= settings_.stopTimeoutSeconds;
        }
        if (!overdue && isPending(status_.dwCurrentState)) report(status_.dwCurrentState, status_.dwControlsAccepted);
    }
    if (!overdue) return;
    // The program did not end in time: the service says so and ends the
    // process, whatever its threads are doing.
    log(formatMessage(loadText(kServiceStopTimedOut),
                      {settings_.name, static_cast<long>(settings_.stopTimeoutSeconds)}));
    reportStopped(kStopTimedOut);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(kStopTimedOut));
}
