// A later start of a single-instance program: hands its arguments to the
// first instance and ends with its answer, or with the first instance's
// exit code when that ends first.
#include "launcher/instance_block.h"
#include "launcher/launcher.h"
#include "launcher/single_instance_win.h"

namespace {

// Without the first instance's process to watch, the wait for the copy of
// the arguments is bounded instead.
constexpr DWORD kTakenWaitWithoutProcessMillis = 10000;

}  // namespace

bool handOverArguments(Launcher& launcher, const std::wstring& name) {
    InstanceBlock* block = launcher.instanceBlock;
    if (argumentListBytes(launcher.arguments) > kArgumentAreaBytes) return false;

    launcher.firstInstanceProcess.reset(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, block->processId));
    // A first instance of a build without this event never signals it;
    // such a hand-over is not waited for.
    KernelHandle taken(
        OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, channelObjectName(name, kArgumentsTakenSuffix).c_str()));
    if (taken) ResetEvent(taken.get());  // a signal left by a start that did not wait

    writeArgumentArea(launcher.arguments, block->argumentArea);
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the answer needs a queue to land in
    if (!PostThreadMessageW(block->listenerThreadId, block->messageId, GetCurrentThreadId(), 0)) return false;

    if (taken) {
        HANDLE process = launcher.firstInstanceProcess.get();
        HANDLE takenOrEnded[] = {taken.get(), process};
        if (process != nullptr) WaitForMultipleObjects(2, takenOrEnded, FALSE, INFINITE);
        else WaitForSingleObject(taken.get(), kTakenWaitWithoutProcessMillis);
    }
    return true;
}

int Launcher::awaitFirstInstanceAnswer() {
    HANDLE process = firstInstanceProcess.get();
    if (process == nullptr) return 0;
    const UINT answerId = instanceBlock->messageId;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message == answerId) return static_cast<int>(message.wParam);
        // Wakes for the answer at once, and for the end of the first
        // instance whatever its exit code is.
        DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0 + 1) continue;
        // Ended, or cannot be watched: an answer posted right before the
        // end still counts.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message == answerId) return static_cast<int>(message.wParam);
        DWORD exitCode = 0;
        if (woken != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &exitCode)) return 0;
        return static_cast<int>(exitCode);
    }
}
