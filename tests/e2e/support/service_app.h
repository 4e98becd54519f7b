#pragma once
// What the scenarios of a service-type launcher under Wine's service
// manager share: sc's answers, the service's registry keys, and an
// application whose service is stopped and removed again when it goes.
// The service process gets the manager's environment, not the test's: the
// stand-in runtime beside the launcher finds its record and standin.ini
// from its own path.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "standin_app.h"
#include "standin_runtime.h"

namespace e2e {

enum class Image { windowed, console };
std::string imageName(Image image);
// "x86_windowed" and so on, for the scenarios of both archs and both images.
std::string archAndImageName(const testing::TestParamInfo<std::tuple<Arch, Image>>& info);

// What "sc query" says of a service.
struct ServiceState {
    bool exists = false;
    int state = 0;  // 1 stopped, 2 start pending, 3 stop pending, 4 running
    std::uint32_t win32ExitCode = 0;
    std::uint32_t serviceExitCode = 0;
    std::uint32_t checkPoint = 0;
    std::uint32_t waitHint = 0;
    std::string text;
};

constexpr int kStopped = 1, kStartPending = 2, kStopPending = 3, kRunning = 4;
constexpr std::uint32_t kServiceSpecificError = 1066;

// Wine's sc.exe in a prefix: the host's, or with Arch::arm64 the arm64 one.
ProcessResult runSc(const std::vector<std::string>& arguments, Arch prefix = Arch::x64);
ServiceState queryService(const std::string& name, Arch prefix = Arch::x64);
// Polls until the service is in the state; the last answer either way.
ServiceState awaitState(const std::string& name, int wanted, std::chrono::seconds limit = std::chrono::seconds(90),
                        Arch prefix = Arch::x64);
// Whether every Linux process whose command line names the folder (the
// service's, under Wine or under qemu) has ended within the time.
bool processesEnd(const fs::path& folder, std::chrono::seconds limit = std::chrono::seconds(30));

// "reg query" of a key in the 64-bit view, and one value's data as it
// prints it (empty when there is none).
std::string registryText(const std::string& key);
std::string registryValue(const std::string& text, const std::string& value);
std::string serviceKey(const std::string& name);
std::string eventSourceKey(const std::string& name);

// The standin.ini line that makes main run until a file of the folder
// appears, which only a stop method makes.
std::string waitsForEnd(const std::string& folderName);

bool holds(const std::vector<std::string>& lines, const std::string& line);
std::string joined(const std::vector<std::string>& lines);

// A service-type application beside the stand-in runtime; its service is
// named after the scenario, so that scenarios running at the same time in
// the one prefix never meet. The service is stopped and removed again when
// the object goes, also after a failure.
class ServiceApp {
public:
    // In the lines, each "{name}" becomes the service's name (display names
    // must be unique in the one prefix too) and each "{folder}" the
    // application's folder as Wine names it.
    ServiceApp(Arch arch, Image image, const std::string& name, const std::string& serviceLines,
               const std::string& standinIni, const std::string& settingsLines = "",
               const std::string& runtimeLines = "");
    ~ServiceApp();
    ServiceApp(const ServiceApp&) = delete;
    ServiceApp& operator=(const ServiceApp&) = delete;

    const std::string& name() const { return name_; }
    // The prefix whose service manager runs it.
    Arch prefix() const { return registryPrefixOf(app_.folder().arch()); }
    const StandinApp& app() const { return app_; }
    std::string errorFile() const { return app_.windowsFolder() + "\\error.txt"; }
    std::string errorFileText() const;

    // The launcher with one of the install words; a windowed one's box is answered.
    LaunchResult command(const std::string& word) const;
    // Installs it, failing the test when that does not work.
    void install() const;
    // Starts it and waits for the state. A process that never reached the
    // service manager (1077) and never loaded the runtime is one that Wine
    // did not start: that start is tried again, at most twice, and the
    // output says so.
    ServiceState startAndAwait(int wanted, const std::vector<std::string>& parameters = {}) const;
    // Starts it and waits until main has been called (RUNNING is reported
    // just before); false, with the test failed, when it does not run.
    bool startUntilMainRuns(const std::vector<std::string>& parameters = {}) const;
    // main's calls, once there is one (at most 30 s later).
    std::vector<std::vector<std::string>> awaitMainCall() const;
    ServiceState stop() const;
    // The stand-in's record of the run, checked for misuse of the runtime.
    std::vector<std::string> record() const;

private:
    std::string name_;
    StandinApp app_;
};

}  // namespace e2e
