#include "launcher/launcher.h"
#include "vm/main_class_call.h"
#include "vm/program_threads.h"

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
        // A VM that writes its archive at its end takes a while to end: once
        // the program's threads are gone, a later start must not hand its
        // arguments to it but run on its own.
        JNIEnv* env = nullptr;
        if (sharing.writesAtEnd && javaVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            waitForProgramThreads(env, kProgramThreadPollMillis);
            closeSingleInstance();
        }
        // Waits for the Java program's remaining non-daemon threads.
        javaVm->DestroyJavaVM();
        javaVm = nullptr;
    }
    if (launcherThread) WaitForSingleObject(launcherThread.get(), INFINITE);
    launcherThread.reset();
    keepWrittenArchive();
    closeSplash();
    closeSingleInstance();
    startedEvent.reset();
    nativeSplashClose.invoke();
    // The string and array members release themselves after this body.
    if (currentLauncher == this) currentLauncher = nullptr;
}

// Later starts find no channel once it is closed, and run on their own.
void Launcher::closeSingleInstance() {
    if (!singleInstance) return;
    singleInstance = false;
    if (isPrimaryInstance && listenerThread) quitThread(*reinterpret_cast<const DWORD*>(instanceBlock), listenerThread.get());
    if (instanceBlock != nullptr) {
        UnmapViewOfFile(instanceBlock);
        instanceBlock = nullptr;
    }
    instanceMapping.reset();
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
