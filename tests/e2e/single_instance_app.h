#pragma once
// A single-instance application for the end-to-end scenarios: the launcher,
// its settings and the stand-in runtime, whose main runs until released.
#include <chrono>
#include <future>
#include <thread>

#include "launcher_run.h"
#include "standin_runtime.h"

namespace e2e {

using namespace std::chrono_literals;

inline const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
inline const char kMainCall[] = "call CallStaticVoidMethodV com/example/App.main(";
inline const char kSecondaryCall[] = "com/example/App.secondaryMain(";
inline const char kVmCreated[] = "create version=";
inline const char kVmDestroyed[] = "destroyvm wait=";

// The application folder: launcher, settings, and the stand-in runtime in
// its "jre\" subfolder, which keeps its record and standin.ini beside the exe.
class SingleInstanceApp {
public:
    SingleInstanceApp(Arch arch, const std::string& singleInstance, const std::string& standin,
                      const std::string& moreApplicationSettings = "", const std::string& exeName = "launcher.exe",
                      const std::string& moreRuntimeSettings = "")
        : app_(arch, exeName) {
        furnish(singleInstance, standin, moreApplicationSettings, moreRuntimeSettings);
    }
    // The same around the arch's console launcher.
    SingleInstanceApp(Arch arch, AppFolder::Console console, const std::string& singleInstance,
                      const std::string& standin)
        : app_(arch, console) {
        furnish(singleInstance, standin, "", "");
    }
    ~SingleInstanceApp() { release(); }  // never leave a program waiting

    const AppFolder& folder() const { return app_; }
    void release() const { app_.writeFile("release", "now"); }

    // Under qemu many 32-bit starts at once take a while; the probe's time
    // only guards against a hang.
    std::future<LaunchResult> start(const std::vector<std::string>& arguments) const {
        return std::async(std::launch::async, [this, arguments] {
            LaunchOptions options;
            options.timeout = 240s;
            return runLauncher(app_, arguments, {}, options);
        });
    }

    std::string record() const { return StandinRecord(app_.path()).text(); }
    std::vector<std::string> lines() const { return StandinRecord(app_.path()).lines(); }
    size_t count(const std::string& text) const {
        size_t found = 0;
        for (const std::string& line : lines()) found += line.find(text) != std::string::npos;
        return found;
    }
    // Waits until the record holds the text `times` times; false after the time allowed.
    bool waitFor(const std::string& text, size_t times = 1, std::chrono::seconds allowed = 120s) const {
        auto deadline = std::chrono::steady_clock::now() + allowed;
        while (count(text) < times) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

private:
    void furnish(const std::string& singleInstance, const std::string& standin,
                 const std::string& moreApplicationSettings, const std::string& moreRuntimeSettings) {
        copyStandinRuntime(app_.arch(), app_.path() / "jre");
        app_.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + moreRuntimeSettings +
                           "\r\n"
                           "[Application]\r\nSingle Instance=" + singleInstance + "\r\n" + moreApplicationSettings +
                           "\r\n[Class Path]\r\nClass Path=" + windowsPath(app_.path() / "app.jar") + "\r\n");
        // main runs until the test releases it, so later starts meet a running program.
        std::string releasePath;  // backslashes doubled: standin.ini reads "\t" as a tab
        for (char c : windowsPath(releaseFile())) releasePath += c == '\\' ? std::string("\\\\") : std::string(1, c);
        app_.writeFile("standin.ini", "[Standin]\r\nMainWaitsForFile=" + releasePath + "\r\n" + standin);
    }

    fs::path releaseFile() const { return app_.path() / "release"; }
    AppFolder app_;
};

struct RecordedCall {
    size_t line = 0;
    std::vector<std::string> arguments;  // the String[] elements
};

// Calls whose "call" line holds the text, each with the arguments recorded after it.
inline std::vector<RecordedCall> callsOf(const SingleInstanceApp& app, const std::string& text) {
    std::vector<std::string> lines = app.lines();
    std::vector<RecordedCall> calls;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("call ", 0) != 0 || lines[i].find(text) == std::string::npos) continue;
        RecordedCall call;
        call.line = i;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            bool argument = lines[j].rfind("arg[", 0) == 0;
            if (!argument && lines[j].rfind("param[", 0) != 0) break;
            if (argument) call.arguments.push_back(lines[j].substr(lines[j].find('=') + 1));
        }
        calls.push_back(call);
    }
    return calls;
}

}  // namespace e2e
