#include "launcher/launcher.h"
#include "platform/text_conversion.h"
#include "settings/file_settings_source.h"
#include "splash/splash_rules.h"
#include "splash/splash_window.h"

namespace {

const wchar_t kDisplay[] = L"Display";

using SplashInit = void(__cdecl*)();
using SplashLoadFile = int(__cdecl*)(const char*);
using SplashSetFileJarName = void(__cdecl*)(const char*, const char*);

// The splash thread: makes the window, shows it and serves it until
// closeSplash posts WM_QUIT.
DWORD WINAPI splashThreadMain(void* parameter) {
    Launcher& launcher = *static_cast<Launcher*>(parameter);
    SplashScreen& splash = *launcher.splashWindow;
    splash.create(launcher.splashScreen, wantsSplashShadow(launcher.splashScreenShadow));
    // From now on error boxes are owned by the splash, and stay above it.
    launcher.messageOwner = splash.window;
    // Shown without taking the activation: the splash takes no input, and
    // Wine treats an activated popup as a managed window whose closing
    // waits up to two seconds for a window manager that may not answer.
    ShowWindow(splash.window, SW_SHOWNOACTIVATE);
    UpdateWindow(splash.window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // No box may be owned by a window that is about to go.
    launcher.messageOwner = nullptr;
    if (splash.window != nullptr) DestroyWindow(splash.window);
    splash.window = nullptr;
    return 0;
}

// The runtime's own splash: true when it has taken over. The library stays
// loaded for the rest of the run either way.
bool startNativeSplash(Launcher& launcher, const std::wstring& libraryPath) {
    // As the VM library: its imports never come from the launcher's folder.
    HMODULE library = LoadLibraryExW(libraryPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) return false;
    auto init = reinterpret_cast<SplashInit>(GetProcAddress(library, "SplashInit"));
    auto loadFile = reinterpret_cast<SplashLoadFile>(GetProcAddress(library, "SplashLoadFile"));
    auto setFileJarName = reinterpret_cast<SplashSetFileJarName>(GetProcAddress(library, "SplashSetFileJarName"));
    auto close = reinterpret_cast<OneShotCall::EntryPoint>(GetProcAddress(library, "SplashClose"));
    launcher.nativeSplashClose.store(close);
    if (init == nullptr || loadFile == nullptr || setFileJarName == nullptr) return false;
    std::string image = toThreadCodePage(launcher.splashScreen);
    init();
    loadFile(image.c_str());
    setFileJarName(image.c_str(), "");
    return true;
}

// One key of section "Display"; out of line, so the texts are built once.
__attribute__((noinline)) void readDisplay(FileSettingsSource& settings, const wchar_t* key, std::wstring& value) {
    settings.getValue(kDisplay, key, value);
}

bool libraryPresent(const std::wstring& path) {
    if (path.empty()) return false;
    WIN32_FIND_DATAW found;
    FindHandle find(FindFirstFileW(path.c_str(), &found));
    return find.valid();
}

}  // namespace

bool Launcher::startSplash() {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return false;
    FileSettingsSource settings(settingsPath);
    std::wstring preferNative;
    readDisplay(settings, L"Splash Screen", splashScreen);
    readDisplay(settings, L"Splash Screen Shadow", splashScreenShadow);
    readDisplay(settings, L"Preffer Native Splash Screen", preferNative);
    if (splashScreen.empty()) return true;

    if (prefersNativeSplash(preferNative)) {
        std::wstring library = nativeSplashLibraryPath(vmLibraryPath);
        if (libraryPresent(library) && startNativeSplash(*this, library)) return true;
    }

    splashWindow.reset(new SplashScreen);
    splashThread.reset(CreateThread(nullptr, 0, &splashThreadMain, this, 0, &splashThreadId));
    // Without a thread there is no window to close either.
    if (!splashThread) splashWindow.reset();
    return true;
}
