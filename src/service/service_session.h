#pragma once
// A launcher that the service manager started: what it tells the manager
// (start pending, running, stop pending, stopped with its exit code), the
// stop controls and their time limit, and where its messages go, since a
// service has no window and nobody to read one.
#include <windows.h>
#include <jni.h>

#include <string>
#include <vector>

#include "platform/owned_handle.h"
#include "service/service_settings.h"

class ServiceSession {
public:
    // errorFile: "Error File" with its environment variables expanded;
    // its date and time picture is filled in at each message.
    ServiceSession(const ServiceSettings& settings, const std::wstring& errorFile);
    ~ServiceSession();
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    // In the service's main function: takes the controls and reports the
    // start as pending, with a checkpoint that rises every second. False
    // when the manager cannot be told anything.
    bool begin(DWORD argumentCount, wchar_t** arguments);

    // main is about to be called: the service runs, and a stop reaches the
    // program through this VM from now on. mainClass is a global reference
    // or null; mainClassName its JNI name.
    void reportRunning(JavaVM* vm, jclass mainClass, const std::wstring& mainClassName);

    // The VM has been destroyed: a stop from now on has nothing to reach,
    // and the end is reported in a moment.
    void vmDestroyed();

    // The launcher's exit code as the service's end; only the first report
    // counts. The process may be ended any moment after it.
    void reportStopped(int launcherExitCode);

    // A line in the event log, under the service's name, and in the error file.
    void log(const std::wstring& text);

    // The start parameters ("sc start NAME a b"), for main after the command line's.
    const std::vector<std::wstring>& startParameters() const { return startParameters_; }

private:
    static DWORD WINAPI onControl(DWORD control, DWORD eventType, void* eventData, void* context);
    static DWORD WINAPI clockMain(void* parameter);
    static DWORD WINAPI stopMain(void* parameter);
    void beginStop();
    void tick();
    // Under the lock.
    void report(DWORD state, DWORD controlsAccepted);

    const ServiceSettings& settings_;
    std::wstring errorFile_;
    std::vector<std::wstring> startParameters_;
    CRITICAL_SECTION lock_;
    SERVICE_STATUS_HANDLE statusHandle_ = nullptr;
    SERVICE_STATUS status_{};
    bool stopped_ = false;
    bool stopping_ = false;
    DWORD stopBegan_ = 0;  // GetTickCount at the stop control
    KernelHandle clockWake_;
    KernelHandle clock_;
    KernelHandle stopThread_;
    JavaVM* vm_ = nullptr;
    jclass mainClass_ = nullptr;
    std::wstring mainClassName_;
};
