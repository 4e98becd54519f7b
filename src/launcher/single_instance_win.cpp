// The first start founds the single-instance channel: the shared block, the
// registered message, the started event and the listener thread that takes
// the hand-overs of later starts, one forwarding thread for each.
#include <memory>

#include "launcher/instance_block.h"
#include "launcher/launcher.h"
#include "launcher/single_instance_win.h"
#include "settings/file_settings_source.h"
#include "settings/section_names.h"
#include "vm/secondary_main_call.h"

namespace {

constexpr DWORD kHandOverLockWaitMillis = 60000;

struct ListenerRecord {
    Launcher* launcher;
    HANDLE queueReady;   // the founder's, set once and never touched again
    KernelHandle taken;  // later starts wait for it while they hold the block
};

// One hand-over: who is waiting for the answer, and the arguments as they
// stood in the block when the message came.
struct ForwardRecord {
    DWORD sender;
    UINT messageId;
    Launcher* launcher;
    std::vector<std::wstring> arguments;
};

void postAnswer(void* context, jint answer) {
    const ForwardRecord& record = *static_cast<const ForwardRecord*>(context);
    PostThreadMessageW(record.sender, record.messageId, static_cast<WPARAM>(answer), 0);
}

DWORD WINAPI forwardMain(void* parameter) {
    std::unique_ptr<ForwardRecord> record(static_cast<ForwardRecord*>(parameter));
    Launcher& launcher = *record->launcher;
    // Hand-overs that come before main has been called wait here.
    WaitForSingleObject(launcher.startedEvent.get(), INFINITE);
    SecondaryMainCall call{launcher.mainClass, record->arguments, launcher.ibmAllowed || launcher.ibmPreferred,
                           &postAnswer, record.get(), launcher.mainModuleClass};
    return forwardToSecondaryMain(launcher.javaVm, call) ? 0 : 1;
}

DWORD WINAPI listenerMain(void* parameter) {
    std::unique_ptr<ListenerRecord> record(static_cast<ListenerRecord*>(parameter));
    Launcher& launcher = *record->launcher;
    InstanceBlock* block = launcher.instanceBlock;
    MSG message;
    // Hand-overs can be posted to this thread once its queue exists.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(record->queueReady);

    const UINT handOver = block->messageId;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message != handOver) continue;
        // Copied at once, so that the next start may write the area as soon
        // as this one has been told that its arguments are taken.
        std::unique_ptr<ForwardRecord> forward(new ForwardRecord{
            static_cast<DWORD>(message.wParam), handOver, &launcher,
            readArgumentList(reinterpret_cast<const unsigned char*>(block))});
        if (record->taken) SetEvent(record->taken.get());
        KernelHandle thread(CreateThread(nullptr, 0, &forwardMain, forward.get(), 0, nullptr));
        if (thread) forward.release();  // the forwarding thread owns it now
    }
    return 0;
}

// The first instance, holding the hand-over lock: ids, events and the
// listener. A later start that gets the lock after this finds them all.
// False when there is no channel after all.
bool foundChannel(Launcher& launcher, const std::wstring& name) {
    InstanceBlock* block = launcher.instanceBlock;
    launcher.startedEvent.reset(
        CreateEventW(nullptr, TRUE, FALSE, channelObjectName(name, kStartedEventSuffix).c_str()));
    block->messageId = RegisterWindowMessageW(name.c_str());
    if (block->messageId == 0) return false;
    block->processId = GetCurrentProcessId();

    KernelHandle queueReady(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::unique_ptr<ListenerRecord> record(new ListenerRecord{&launcher, queueReady.get(), KernelHandle()});
    record->taken.reset(
        CreateEventW(nullptr, FALSE, FALSE, channelObjectName(name, kArgumentsTakenSuffix).c_str()));
    DWORD listenerId = 0;
    launcher.listenerThread.reset(
        CreateThread(nullptr, 0, &listenerMain, record.get(), CREATE_SUSPENDED, &listenerId));
    if (!launcher.listenerThread) return false;
    record.release();  // the listener owns it now
    block->listenerThreadId = listenerId;
    ResumeThread(launcher.listenerThread.get());
    if (queueReady) {
        HANDLE readyOrGone[] = {queueReady.get(), launcher.listenerThread.get()};
        WaitForMultipleObjects(2, readyOrGone, FALSE, INFINITE);
    }
    return true;
}

}  // namespace

bool Launcher::setUpSingleInstance() {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return false;
    {
        LayeredSettingsSource settings(settingsPath, embeddedSettingsText());
        FileSettingsSource& layered = settings;
        if (settingIs(layered, kApplicationSection, L"Application Type", L"service")) return true;
        if (!settingIs(layered, kApplicationSection, L"Single Instance", L"yes")) return true;
    }
    singleInstance = true;

    std::wstring module;
    if (!modulePath(module)) {
        singleInstance = false;
        return true;
    }
    std::wstring name = instanceName(module);

    // Founding and every hand-over happen under this lock. A holder that
    // died leaves it abandoned; the next one takes it over, since the block
    // is written afresh by each holder. Holders wait only on a first
    // instance that runs; should one hang all the same, a start goes on
    // without the lock after a while rather than hang too.
    KernelHandle lock(CreateMutexW(nullptr, FALSE, channelObjectName(name, kHandOverLockSuffix).c_str()));
    DWORD locked = lock ? WaitForSingleObject(lock.get(), kHandOverLockWaitMillis) : WAIT_FAILED;

    bool result = true;
    instanceMapping.reset(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kInstanceBlockBytes, name.c_str()));
    if (!instanceMapping) {
        singleInstance = false;
    } else {
        isPrimaryInstance = GetLastError() != ERROR_ALREADY_EXISTS;
        instanceBlock = static_cast<InstanceBlock*>(
            MapViewOfFile(instanceMapping.get(), FILE_MAP_WRITE, 0, 0, kInstanceBlockBytes));
        if (instanceBlock == nullptr) singleInstance = false;
        else if (!isPrimaryInstance) result = handOverArguments(*this, name);
        else if (!foundChannel(*this, name)) {
            // A block left mapped would make a later start hand over to nobody.
            singleInstance = false;
            UnmapViewOfFile(instanceBlock);
            instanceBlock = nullptr;
            instanceMapping.reset();
            startedEvent.reset();
        }
    }
    if (locked == WAIT_OBJECT_0 || locked == WAIT_ABANDONED) ReleaseMutex(lock.get());
    return result;
}
