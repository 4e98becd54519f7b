#include "launcher/launcher.h"

Launcher* currentLauncher = nullptr;

namespace {

// Posts WM_QUIT until the thread's message loop has taken it and the thread
// has ended (a post before its queue exists is lost). Waiting on the thread
// between posts returns the moment it ends, where a sleep would add its
// whole length to every close.
void quitThread(DWORD threadId, HANDLE thread) {
    do {
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    } while (WaitForSingleObject(thread, 1) == WAIT_TIMEOUT);
}

}  // namespace

Launcher::Launcher() { currentLauncher = this; }

Launcher::~Launcher() {
    // The splash window goes while the VM is destroyed: destroying a window
    // takes round trips to the window system, which the program's end need
    // not wait for. A launcher thread that finished its work takes it down
    // itself. A thread without a message queue yet cannot take the quit; it
    // is waited for first, as before.
    if (splashWindow && !launcherFinished && !PostThreadMessageW(splashThreadId, WM_QUIT, 0, 0)) closeSplash();
    if (javaVm != nullptr) {
        // Waits for the Java program's remaining non-daemon threads.
        javaVm->DestroyJavaVM();
        javaVm = nullptr;
    }
    if (launcherThread) WaitForSingleObject(launcherThread.get(), INFINITE);
    launcherThread.reset();
    keepWrittenArchive();
    closeSplash();
    if (singleInstance) {
        if (isPrimaryInstance && listenerThread)
            quitThread(*reinterpret_cast<const DWORD*>(instanceBlock), listenerThread.get());
        if (instanceBlock != nullptr) {
            UnmapViewOfFile(instanceBlock);
            instanceBlock = nullptr;
        }
        instanceMapping.reset();
    }
    startedEvent.reset();
    nativeSplashClose.invoke();
    // The string and array members release themselves after this body.
    if (currentLauncher == this) currentLauncher = nullptr;
}

// Ends the splash thread and leaves the rest to closeSplash: for the launcher
// thread, once main has returned.
void Launcher::endSplashThread() {
    if (splashWindow) quitThread(splashThreadId, splashThread.get());
}

void Launcher::closeSplash() {
    if (!splashWindow) return;
    quitThread(splashThreadId, splashThread.get());
    splashThread.reset();
    splashWindow.reset();
}
