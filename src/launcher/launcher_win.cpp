#include "launcher/launcher.h"

Launcher* currentLauncher = nullptr;

Launcher::Launcher() { currentLauncher = this; }

Launcher::~Launcher() {
    closeSplash();
    if (javaVm != nullptr) {
        // Waits for the Java program's remaining non-daemon threads.
        javaVm->DestroyJavaVM();
        javaVm = nullptr;
    }
    if (singleInstance) {
        if (isPrimaryInstance && listenerThread) {
            DWORD listenerId = *reinterpret_cast<const DWORD*>(instanceBlock);
            DWORD code = STILL_ACTIVE;
            do {
                PostThreadMessageW(listenerId, WM_QUIT, 0, 0);
                if (!GetExitCodeThread(listenerThread.get(), &code)) break;
                if (code == STILL_ACTIVE) Sleep(1);
            } while (code == STILL_ACTIVE);
        }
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

void Launcher::closeSplash() {
    if (!splashWindow) return;
    DWORD code = STILL_ACTIVE;
    do {
        PostThreadMessageW(splashThreadId, WM_QUIT, 0, 0);
        if (!GetExitCodeThread(splashThread.get(), &code)) break;
        if (code == STILL_ACTIVE) Sleep(1);
    } while (code == STILL_ACTIVE);
    splashThread.reset();
    splashWindow.reset();
}
