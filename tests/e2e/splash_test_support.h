#pragma once
// What the splash screen scenarios share: an application with the stand-in
// runtime in its "jre\" subfolder, the window's expected styles, and the
// fixture of the scenarios run for both builds.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "arch_cases.h"
#include "launcher_run.h"
#include "standin_runtime.h"

namespace e2e {
namespace splash {

using namespace std::chrono_literals;

inline constexpr std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
inline constexpr char kSplashClass[] = "SplashScreenWindow";
inline constexpr char kMainCall[] = "call CallStaticVoidMethodV com/example/App.main(";
inline constexpr std::uint32_t kToolWindow = 0x80;         // WS_EX_TOOLWINDOW
inline constexpr std::uint32_t kPopup = 0x80000000;        // WS_POPUP
inline constexpr std::uint32_t kFrameBits = 0x00CC0000;    // WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
inline constexpr std::uint32_t kTopmostOrLayered = 0x80008;  // WS_EX_LAYERED | WS_EX_TOPMOST
inline constexpr std::uint32_t kClassStyle = 0x808;        // CS_DBLCLKS | CS_SAVEBITS
inline constexpr std::uint32_t kDropShadow = 0x20000;      // CS_DROPSHADOW

// Backslashes doubled: standin.ini reads "\t" as a tab.
inline std::string iniText(const std::string& path) {
    std::string text;
    for (char c : path) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return text;
}

// An application whose runtime (the stand-in) sits in its "jre\" subfolder,
// so that the runtime's record and standin.ini are in the application folder.
class SplashApp {
public:
    explicit SplashApp(Arch arch) : app_(arch) {
        copyStandinRuntime(arch, app_.path() / "jre");
    }
    ~SplashApp() { release(); }  // never leave a program waiting

    void writeSettings(const std::string& display, const std::string& application = "") const {
        app_.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n"
                           "[Application]\r\n" + application +
                           "\r\n[Class Path]\r\nClass Path=" + windowsPath(app_.path() / "app.jar") +
                           "\r\n\r\n[Display]\r\n" + display);
    }
    void writeStandin(const std::string& keys) const { app_.writeFile("standin.ini", "[Standin]\r\n" + keys); }

    const AppFolder& folder() const { return app_; }
    fs::path path(const std::string& name) const { return app_.path() / name; }
    std::string windowsName(const std::string& name) const { return windowsPath(path(name)); }
    // For standin.ini: main waits until release() is called.
    std::string heldMain() const { return "MainWaitsForFile=" + iniText(windowsName("release")) + "\r\n"; }
    void release() const { app_.writeFile("release", "now"); }
    void removeNativeLibrary() const { fs::remove(path("jre/bin/splashscreen.dll")); }
    // The splashscreen.dll of a folder of standin-variants instead of the runtime's own.
    void useNativeLibraryVariant(const std::string& variant) const {
        fs::copy_file(windowsBuildDir(app_.arch()) / "standin-variants" / variant / "splashscreen.dll",
                      path("jre/bin/splashscreen.dll"), fs::copy_options::overwrite_existing);
    }

    std::future<LaunchResult> start(const std::vector<std::string>& arguments = {},
                                    const std::vector<std::string>& answers = {}) const {
        return std::async(std::launch::async, [this, arguments, answers] { return run(arguments, answers); });
    }
    LaunchResult run(const std::vector<std::string>& arguments = {},
                     const std::vector<std::string>& answers = {}) const {
        LaunchOptions options;
        options.timeout = 180s;
        return runLauncher(app_, arguments, answers, options);
    }

    std::string recordText() const { return StandinRecord(app_.path()).text(); }
    std::vector<std::string> record() const { return StandinRecord(app_.path()).lines(); }
    // Index of the first line that starts with the text, or -1.
    int lineOf(const std::string& start) const { return StandinRecord(app_.path()).lineOf(start); }
    size_t count(const std::string& start) const { return StandinRecord(app_.path()).count(start); }
    bool mainCalled() const { return lineOf(kMainCall) >= 0; }

private:
    AppFolder app_;
};

inline std::vector<const Window*> splashWindows(const LaunchResult& result) {
    std::vector<const Window*> found;
    for (const Window& w : result.windows)
        if (w.className == kSplashClass) found.push_back(&w);
    return found;
}

using e2e::archCaseName;

class Splash : public testing::TestWithParam<Arch> {
protected:
    // A main that runs long enough for the probe to see any window.
    static constexpr const char* kSlowMain = "MainRunMillis=1500\r\n";
    // A main that returns only once the own splash window has shown, and a
    // moment later: the window closes with main, so without the wait a slow
    // machine could end main before the splash ever appeared.
    static constexpr const char* kMainAfterSplash = "MainWaitsForWindow=SplashScreenWindow\r\nMainRunMillis=1000\r\n";
};

}  // namespace splash
}  // namespace e2e
