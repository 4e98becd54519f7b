// A service-type launcher under Wine's service manager: it installs and
// removes itself, starts with the start parameters, runs while main runs,
// stops through System.exit(0), a stop method or the stop timeout, and
// reports every failure as the service's own error code, without a window.
// The service process gets the manager's environment, not the test's: the
// stand-in runtime beside the launcher finds its record and standin.ini
// from its own path.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "standin_app.h"
#include "standin_runtime.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

enum class Image { windowed, console };

std::string imageName(Image image) { return image == Image::console ? "console" : "windowed"; }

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

constexpr int kStopped = 1, kRunning = 4;
constexpr std::uint32_t kServiceSpecificError = 1066;

ProcessResult runSc(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {wine64().string(), "sc"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv, 60s);
}

// The number of a line "NAME : <n> ..." of sc's output, or of its "(0x...)" when it has one.
bool fieldOf(const std::string& text, const std::string& name, std::uint32_t& value) {
    std::smatch match;
    std::regex line(name + R"(\s*:\s*(-?\d+)(?:\s+\(0x([0-9a-fA-F]+)\))?)");
    if (!std::regex_search(text, match, line)) return false;
    value = match[2].matched ? std::uint32_t(std::stoul(match[2].str(), nullptr, 16))
                             : std::uint32_t(std::stol(match[1].str()));
    return true;
}

ServiceState queryService(const std::string& name) {
    ProcessResult query = runSc({"query", name});
    ServiceState state;
    state.text = query.output;
    std::uint32_t number = 0;
    state.exists = fieldOf(query.output, "STATE", number);
    state.state = int(number);
    fieldOf(query.output, "WIN32_EXIT_CODE", state.win32ExitCode);
    fieldOf(query.output, "SERVICE_EXIT_CODE", state.serviceExitCode);
    std::smatch match;
    if (std::regex_search(query.output, match, std::regex(R"(CHECKPOINT\s*:\s*0x([0-9a-fA-F]+))")))
        state.checkPoint = std::uint32_t(std::stoul(match[1].str(), nullptr, 16));
    if (std::regex_search(query.output, match, std::regex(R"(WAIT_HINT\s*:\s*0x([0-9a-fA-F]+))")))
        state.waitHint = std::uint32_t(std::stoul(match[1].str(), nullptr, 16));
    return state;
}

// Polls until the service is in the state; the last answer either way.
ServiceState awaitState(const std::string& name, int wanted, std::chrono::seconds limit = 90s) {
    auto end = std::chrono::steady_clock::now() + limit;
    ServiceState state = queryService(name);
    while (state.state != wanted && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(200ms);
        state = queryService(name);
    }
    return state;
}

// Linux processes whose command line names the folder: the service's, under
// Wine or under qemu.
int processesIn(const fs::path& folder) {
    std::string windows = windowsPath(folder);
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(windows) != std::string::npos || line.find(folder.string()) != std::string::npos) ++count;
    }
    return count;
}

bool processesEnd(const fs::path& folder, std::chrono::seconds limit = 30s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (processesIn(folder) > 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

std::string registryText(const std::string& key) { return runReg(RegistryBits::b64, {"query", key}).output; }

std::string serviceKey(const std::string& name) { return "HKLM\\System\\CurrentControlSet\\Services\\" + name; }
std::string eventSourceKey(const std::string& name) {
    return "HKLM\\System\\CurrentControlSet\\Services\\EventLog\\Application\\" + name;
}

// The value's data as "reg query" prints it, empty when it has none.
std::string registryValue(const std::string& text, const std::string& value) {
    std::smatch match;
    std::regex line("\\n\\s+" + value + "\\s+REG_[A-Z_]+\\s+([^\\r\\n]*)");
    return std::regex_search(text, match, line) ? match[1].str() : std::string();
}

// A service-type application beside the stand-in runtime; its service is
// named after the scenario, so that scenarios running at the same time in
// the one prefix never meet. The service is stopped and removed again when
// the object goes, also after a failure.
class ServiceApp {
public:
    ServiceApp(Arch arch, Image image, const std::string& name, const std::string& serviceLines,
               const std::string& standinIni, const std::string& settingsLines = "",
               const std::string& runtimeLines = "")
        : name_(name + "_" + archName(arch) + "_" + imageName(image)),
          app_(image == Image::console ? StandinApp(arch, AppFolder::Console{}, "", standinIni)
                                       : StandinApp(arch, "", standinIni)) {
        app_.folder().writeSettings("[Application]\r\nApplication Type=service\r\nError File=" + errorFile() +
                                    "\r\n" + settingsLines +
                                    "\r\n[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + runtimeLines +
                                    "\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n"
                                    "\r\n[Service]\r\nService Name=" + name_ + "\r\n" + withName(serviceLines));
        runSc({"delete", name_});  // left over from a run that was killed
    }
    ~ServiceApp() {
        ServiceState left = queryService(name_);
        if (left.exists && left.state != kStopped) {
            runSc({"stop", name_});
            awaitState(name_, kStopped, 20s);
        }
        runSc({"delete", name_});
        runReg(RegistryBits::b64, {"delete", eventSourceKey(name_), "/f"});
    }
    ServiceApp(const ServiceApp&) = delete;
    ServiceApp& operator=(const ServiceApp&) = delete;

    const std::string& name() const { return name_; }
    // The lines with each "{name}" replaced by the service's name: display
    // names must be unique in the one prefix too.
    std::string withName(std::string lines) const {
        for (size_t at = lines.find("{name}"); at != std::string::npos; at = lines.find("{name}", at))
            lines.replace(at, 6, name_);
        return lines;
    }
    const StandinApp& app() const { return app_; }
    std::string errorFile() const { return app_.windowsFolder() + "\\error.txt"; }
    std::string errorFileText() const {
        std::ifstream in(app_.folder().path() / "error.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The launcher with one of the install words; a windowed one's box is answered.
    LaunchResult command(const std::string& word) const {
        LaunchOptions options;
        options.capture = true;
        return runLauncher(app_.folder(), {word}, {"click:1"}, options);
    }
    // Installs it, failing the test when that does not work.
    void install() const {
        LaunchResult installed = command("--install-service");
        ASSERT_TRUE(installed.exited) << installed;
        ASSERT_EQ(installed.exitCode, 0u) << installed;
    }
    // Starts it and waits for the state. A process that never reached the
    // service manager (1077) and never loaded the runtime is one that Wine
    // did not start, as it now and then fails to under load with qemu: that
    // start is tried again, at most twice, and the output says so.
    ServiceState startAndAwait(int wanted, const std::vector<std::string>& parameters = {}) const {
        std::vector<std::string> arguments = {"start", name_};
        arguments.insert(arguments.end(), parameters.begin(), parameters.end());
        ServiceState state;
        for (int attempt = 0;; ++attempt) {
            runSc(arguments);
            state = awaitState(name_, wanted);
            bool neverStarted = state.state == kStopped && state.win32ExitCode == 1077 && !app_.standinRecord().exists();
            if (!neverStarted || attempt == 2) return state;
            std::printf("e2e: the service process never started (1077); starting it again (%d)\n", attempt + 1);
            std::fflush(stdout);
        }
    }
    ServiceState start(const std::vector<std::string>& parameters = {}) const {
        return startAndAwait(kRunning, parameters);
    }
    // RUNNING is reported just before main is called: its record follows.
    std::vector<std::vector<std::string>> awaitMainCall() const {
        auto end = std::chrono::steady_clock::now() + 30s;
        std::vector<std::vector<std::string>> calls = app_.mainCalls();
        while (calls.empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(100ms);
            calls = app_.mainCalls();
        }
        return calls;
    }
    ServiceState stop() const {
        runSc({"stop", name_});
        return awaitState(name_, kStopped);
    }
    // The stand-in's record of the run, checked for misuse of the runtime.
    std::vector<std::string> record() const {
        StandinRecord record = app_.standinRecord();
        EXPECT_TRUE(record.misuse().empty()) << record.text();
        return record.lines();
    }

private:
    std::string name_;
    StandinApp app_;
};

// The stand-in runtime of an arch in a folder of its own, removed again.
class TemporaryRuntime {
public:
    explicit TemporaryRuntime(Arch arch) : folder_(arch) { copyStandinRuntime(arch, home()); }
    fs::path home() const { return folder_.path() / "runtime"; }

private:
    AppFolder folder_;
};

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// What the console launcher wrote, or the windowed one's box said.
std::string outcomeText(const LaunchResult& result) {
    if (!result.windows.empty()) return result.windows.front().messageText();
    return result.standardError;
}

// --- install and remove ------------------------------------------------------

class ServiceInstall : public testing::TestWithParam<std::tuple<Arch, Image>> {};

TEST_P(ServiceInstall, WritesTheSettingsAndRemovesThemAgain) {
    auto [arch, image] = GetParam();
    ServiceApp service(arch, image, "LxInstall",
                       "Display Name=Shop Server {name}\r\nDescription=Sells things\r\nStart Type=demand\r\n"
                       "Account=NetworkService\r\nDependencies=Tcpip;Dnscache\r\nStop Timeout=12\r\n",
                       "");
    LaunchResult installed = service.command("--install-service");
    ASSERT_TRUE(installed.exited) << installed;
    EXPECT_EQ(installed.exitCode, 0u) << installed;
    EXPECT_NE(outcomeText(installed).find("Der Dienst " + service.name() + " ist installiert."), std::string::npos)
        << installed;
    if (image == Image::windowed) {
        ASSERT_EQ(installed.windows.size(), 1u) << installed;
        EXPECT_TRUE(installed.windows[0].showsIcon());
    }

    std::string key = registryText(serviceKey(service.name()));
    std::string exe = windowsPath(service.app().folder().exePath());
    EXPECT_EQ(registryValue(key, "ImagePath"), "\"" + exe + "\"") << key;
    EXPECT_EQ(registryValue(key, "DisplayName"), "Shop Server " + service.name()) << key;
    EXPECT_EQ(registryValue(key, "Description"), "Sells things") << key;
    EXPECT_EQ(registryValue(key, "Start"), "0x3") << key;  // demand
    EXPECT_EQ(registryValue(key, "Type"), "0x10") << key;  // a process of its own
    EXPECT_EQ(registryValue(key, "ObjectName"), "NT AUTHORITY\\NetworkService") << key;
    EXPECT_EQ(registryValue(key, "DependOnService"), "Tcpip\\0Dnscache") << key;
    // Shutdown waits for the stop timeout and five seconds more: 17,000 ms.
    EXPECT_EQ(registryValue(key, "PreshutdownTimeout"), "0x4268") << key;
    std::string source = registryText(eventSourceKey(service.name()));
    EXPECT_EQ(registryValue(source, "EventMessageFile"), exe) << source;
    EXPECT_EQ(registryValue(source, "TypesSupported"), "0x7") << source;

    LaunchResult again = service.command("--install-service");
    EXPECT_EQ(again.exitCode, 1073u) << again;  // ERROR_SERVICE_EXISTS
    EXPECT_NE(outcomeText(again).find("konnte nicht installiert werden (Fehlernummer= 1073)"), std::string::npos)
        << again;

    LaunchResult removed = service.command("--uninstall-service");
    EXPECT_EQ(removed.exitCode, 0u) << removed;
    EXPECT_NE(outcomeText(removed).find("Der Dienst " + service.name() + " ist entfernt."), std::string::npos)
        << removed;
    EXPECT_FALSE(queryService(service.name()).exists);
    EXPECT_EQ(registryValue(registryText(eventSourceKey(service.name())), "EventMessageFile"), "");

    LaunchResult gone = service.command("--uninstall-service");
    EXPECT_EQ(gone.exitCode, 1060u) << gone;  // ERROR_SERVICE_DOES_NOT_EXIST
    EXPECT_NE(outcomeText(gone).find("konnte nicht entfernt werden (Fehlernummer= 1060)"), std::string::npos) << gone;
}

TEST_P(ServiceInstall, DefaultsAreTheAutomaticStartAndTheLocalServiceAccount) {
    auto [arch, image] = GetParam();
    ServiceApp service(arch, image, "LxDefaults", "", "");
    service.install();
    std::string key = registryText(serviceKey(service.name()));
    EXPECT_EQ(registryValue(key, "Start"), "0x2") << key;
    EXPECT_EQ(registryValue(key, "ObjectName"), "NT AUTHORITY\\LocalService") << key;
    EXPECT_EQ(registryValue(key, "DisplayName"), service.name()) << key;
    // 30 s and five more.
    EXPECT_EQ(registryValue(key, "PreshutdownTimeout"), "0x88b8") << key;
}

TEST_P(ServiceInstall, RefusedSettingsLeaveNoServiceBehind) {
    auto [arch, image] = GetParam();
    const struct {
        const char* lines;
        std::uint32_t exitCode;
        const char* says;
    } cases[] = {
        // Checked before the service manager is asked.
        {"Start Type=boot\r\n", 87, "Der Wert von Start Type im Abschnitt Service ist nicht verwendbar: boot"},
        {"Account=.\\shop\r\n", 87, "Der Wert von Account im Abschnitt Service ist nicht verwendbar: .\\shop"},
        // Wine's service manager knows no delayed start (ERROR_INVALID_LEVEL):
        // the service it created is removed again. Windows knows both since Vista.
        {"Start Type=delayed\r\n", 124, "konnte nicht installiert werden (Fehlernummer= 124)"},
        // Nor the flag that counts a stop with an error code as a failure.
        {"Restart On Failure=10\r\n", 124, "konnte nicht installiert werden (Fehlernummer= 124)"},
    };
    for (const auto& c : cases) {
        ServiceApp service(arch, image, "LxRefused", c.lines, "");
        LaunchResult installed = service.command("--install-service");
        EXPECT_EQ(installed.exitCode, c.exitCode) << c.lines << installed;
        EXPECT_NE(outcomeText(installed).find(c.says), std::string::npos) << c.lines << installed;
        EXPECT_FALSE(queryService(service.name()).exists) << c.lines;
        EXPECT_EQ(registryValue(registryText(eventSourceKey(service.name())), "EventMessageFile"), "") << c.lines;
    }
}

INSTANTIATE_TEST_SUITE_P(BothArchsBothImages, ServiceInstall,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64),
                                          testing::Values(Image::windowed, Image::console)),
                         [](const testing::TestParamInfo<std::tuple<Arch, Image>>& info) {
                             return archName(std::get<0>(info.param)) + "_" + imageName(std::get<1>(info.param));
                         });

// --- start and stop ----------------------------------------------------------

class ServiceRun : public testing::TestWithParam<std::tuple<Arch, Image>> {
protected:
    Arch arch() const { return std::get<0>(GetParam()); }
    Image image() const { return std::get<1>(GetParam()); }
};

// main runs until this file appears, which only a stop method makes.
std::string waitsForEnd(const std::string& folderName) {
    // standin.ini's texts take "\\" for a backslash ("\t" would be a tab).
    std::string escaped;
    for (char c : folderName + "\\main-may-end") escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "MainWaitsForFile=" + escaped + "\r\n";
}

TEST_P(ServiceRun, RunsWithTheStartParametersAndStopsThroughSystemExit) {
    // The file never appears: only the stop ends the program.
    ServiceApp service(arch(), image(), "LxExitStop", "", "");
    writeStandinConfig(service.app().folder().path(), waitsForEnd(service.app().windowsFolder()));
    service.install();
    ServiceState running = service.start({"eins", "zwei"});
    ASSERT_EQ(running.state, kRunning) << running.text;
    std::vector<std::vector<std::string>> calls = service.awaitMainCall();
    ASSERT_EQ(calls.size(), 1u) << service.app().record();
    EXPECT_EQ(calls[0], (std::vector<std::string>{"eins", "zwei"}));

    ServiceState stopped = service.stop();
    EXPECT_EQ(stopped.state, kStopped) << stopped.text;
    EXPECT_EQ(stopped.win32ExitCode, 0u) << stopped.text;
    std::vector<std::string> record = service.record();
    EXPECT_TRUE(holds(record, "exit 0")) << joined(record);
    EXPECT_TRUE(holds(record, "hook exit 0")) << joined(record);
    EXPECT_FALSE(holds(record, "return com/example/App.main")) << joined(record);
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
    // Nothing went wrong, so nothing was written down.
    EXPECT_EQ(service.errorFileText(), "");
}

TEST_P(ServiceRun, StopMethodOnAThreadOfItsOwnEndsMainAndTheVm) {
    ServiceApp service(arch(), image(), "LxStopMethod",
                       "Stop Class=com.example.Control\r\nStop Method=shutdown\r\nStop Parameters=now \"in a while\"\r\n",
                       "");
    writeStandinConfig(service.app().folder().path(),
                       waitsForEnd(service.app().windowsFolder()) + "StopMethod=shutdown\r\n");
    service.install();
    ServiceState running = service.start();
    ASSERT_EQ(running.state, kRunning) << running.text << service.app().record() << service.errorFileText();
    service.awaitMainCall();
    ServiceState stopped = service.stop();
    EXPECT_EQ(stopped.state, kStopped) << stopped.text;
    EXPECT_EQ(stopped.win32ExitCode, 0u) << stopped.text;
    std::vector<std::string> record = service.record();
    std::string text = joined(record);
    EXPECT_NE(text.find("attach args=set result=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("call CallStaticVoidMethodV com/example/Control.shutdown([Ljava/lang/String;)V\n"
                        "param[0]=String[2]\narg[0]=now\narg[1]=in a while\n"),
              std::string::npos)
        << text;
    // main returned by itself and the VM ended with it: no System.exit.
    EXPECT_TRUE(holds(record, "return com/example/App.main")) << text;
    EXPECT_EQ(service.app().standinRecord().destroyCalls().size(), 1u) << text;
    EXPECT_FALSE(holds(record, "exit 0")) << text;
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
}

TEST_P(ServiceRun, AStopMethodThatThrowsIsWrittenDownAndTheStopGoesOnThroughSystemExit) {
    ServiceApp service(arch(), image(), "LxStopThrows", "Stop Method=shutdown\r\n", "");
    writeStandinConfig(service.app().folder().path(), waitsForEnd(service.app().windowsFolder()) +
                                                          "StopMethod=shutdown\r\n"
                                                          "StopMethodThrows=java.lang.IllegalStateException\r\n");
    service.install();
    ServiceState running = service.start();
    ASSERT_EQ(running.state, kRunning) << running.text << service.app().record() << service.errorFileText();
    service.awaitMainCall();
    ServiceState stopped = service.stop();
    EXPECT_EQ(stopped.state, kStopped) << stopped.text;
    EXPECT_EQ(stopped.win32ExitCode, 0u) << stopped.text;
    std::vector<std::string> record = service.record();
    EXPECT_TRUE(holds(record, "exceptiondescribe java/lang/IllegalStateException")) << joined(record);
    EXPECT_TRUE(holds(record, "exit 0")) << joined(record);
    // The VM's error output is the error file: the trace is there.
    EXPECT_NE(service.errorFileText().find("java.lang.IllegalStateException"), std::string::npos)
        << service.errorFileText();
}

TEST_P(ServiceRun, AStopMethodThatNeverReturnsIsCutOffAfterTheStopTimeout) {
    ServiceApp service(arch(), image(), "LxStopHangs", "Stop Method=shutdown\r\nStop Timeout=2\r\n", "");
    writeStandinConfig(service.app().folder().path(), waitsForEnd(service.app().windowsFolder()) +
                                                          "StopMethod=shutdown\r\nStopMethodBlocks=yes\r\n");
    service.install();
    ServiceState running = service.start();
    ASSERT_EQ(running.state, kRunning) << running.text << service.app().record() << service.errorFileText();
    service.awaitMainCall();
    auto began = std::chrono::steady_clock::now();
    ServiceState stopped = service.stop();
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(stopped.state, kStopped) << stopped.text;
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 1460u) << stopped.text;  // ERROR_TIMEOUT's number
    // Not before its time: the stop method had two seconds.
    EXPECT_GE(took, 2s);
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
    EXPECT_NE(service.errorFileText().find("Der Dienst " + service.name() +
                                           " hat nicht innerhalb von 2 Sekunden geendet und wurde beendet."),
              std::string::npos)
        << service.errorFileText();
}

// The checkpoints seen while the service is in a pending state, until it leaves it.
std::vector<std::uint32_t> pendingCheckPoints(const std::string& name, int pending) {
    std::vector<std::uint32_t> seen;
    auto end = std::chrono::steady_clock::now() + 60s;
    for (ServiceState state = queryService(name); state.state == pending && std::chrono::steady_clock::now() < end;
         state = queryService(name)) {
        EXPECT_GT(state.waitHint, 1000u) << state.text;  // longer than a checkpoint's second
        if (seen.empty() || seen.back() != state.checkPoint) seen.push_back(state.checkPoint);
        std::this_thread::sleep_for(100ms);
    }
    return seen;
}

bool risesEachTime(const std::vector<std::uint32_t>& checkPoints) {
    if (checkPoints.size() < 2) return false;
    for (size_t i = 1; i < checkPoints.size(); ++i)
        if (checkPoints[i] <= checkPoints[i - 1]) return false;
    return true;
}

std::string listed(const std::vector<std::uint32_t>& numbers) {
    std::string text;
    for (std::uint32_t n : numbers) text += std::to_string(n) + " ";
    return text;
}

TEST_P(ServiceRun, PendingStatesRaiseTheirCheckpointEverySecond) {
    // A VM that takes four seconds to create, and a stop that takes its
    // whole timeout of four seconds.
    ServiceApp service(arch(), image(), "LxCheckPoints", "Stop Method=shutdown\r\nStop Timeout=4\r\n", "");
    writeStandinConfig(service.app().folder().path(),
                       waitsForEnd(service.app().windowsFolder()) +
                           "CreateDelayMillis=4000\r\nStopMethod=shutdown\r\nStopMethodBlocks=yes\r\n");
    service.install();
    runSc({"start", service.name()});
    std::vector<std::uint32_t> starting = pendingCheckPoints(service.name(), 2);
    EXPECT_TRUE(risesEachTime(starting)) << listed(starting);
    ServiceState running = queryService(service.name());
    ASSERT_EQ(running.state, kRunning) << running.text << service.app().record();
    EXPECT_EQ(running.checkPoint, 0u) << running.text;
    service.awaitMainCall();
    runSc({"stop", service.name()});
    std::vector<std::uint32_t> stopping = pendingCheckPoints(service.name(), 3);
    EXPECT_TRUE(risesEachTime(stopping)) << listed(stopping);
    EXPECT_EQ(awaitState(service.name(), kStopped).serviceExitCode, 1460u);
}

TEST_P(ServiceRun, SystemExitCodeBecomesTheServicesOwnErrorCode) {
    ServiceApp service(arch(), image(), "LxExit3", "", "MainRunMillis=1500\r\nMainExitCode=3\r\n");
    service.install();
    ServiceState stopped = service.startAndAwait(kStopped);
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 3u) << stopped.text;
    EXPECT_TRUE(holds(service.record(), "hook exit 3"));
}

TEST_P(ServiceRun, MainThatReturnsStopsCleanlyAndOneThatThrowsAsFailed) {
    {
        ServiceApp service(arch(), image(), "LxReturns", "", "MainRunMillis=1500\r\n");
        service.install();
        ServiceState stopped = service.startAndAwait(kStopped);
        EXPECT_EQ(stopped.win32ExitCode, 0u) << stopped.text;
        EXPECT_TRUE(holds(service.record(), "return com/example/App.main"));
    }
    {
        // With Failure Check the windowed launcher would ask in dialog 231:
        // a service writes the trace down instead and stops as failed.
        ServiceApp service(arch(), image(), "LxThrows", "",
                           "MainRunMillis=1500\r\nMainThrows=java.lang.IllegalStateException\r\n"
                           "MainThrowsMessage=Kaputt\r\n",
                           "Failure Check=Yes\r\n");
        service.install();
        ServiceState stopped = service.startAndAwait(kStopped);
        EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
        EXPECT_EQ(stopped.serviceExitCode, 1u) << stopped.text;
        EXPECT_NE(service.errorFileText().find("java.lang.IllegalStateException: Kaputt"), std::string::npos)
            << service.errorFileText();
        EXPECT_TRUE(processesEnd(service.app().folder().path()));
    }
}

TEST_P(ServiceRun, NoRuntimeIsWrittenDownAndStopsWithAnError) {
    // Nothing beside it and no version anywhere that fits.
    ServiceApp service(arch(), image(), "LxNoRuntime", "", "", "", "Minimum Version=77.7\r\n");
    fs::remove_all(service.app().folder().path() / "jre");
    service.install();
    ServiceState stopped = service.startAndAwait(kStopped);
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 0xFFFFFFFFu) << stopped.text;  // the launcher's -1
    // No dialog waits for anybody: the process is gone.
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
    std::string written = service.errorFileText();
    EXPECT_NE(written.find("minimum Version 77.7"), std::string::npos) << written;
    EXPECT_NE(written.find("https://"), std::string::npos) << written;
}

TEST_P(ServiceRun, APairedApplicationStartsNoCompanionAndSaysWhy) {
    // "JRE Path" names a runtime of the other build: the process would start
    // the companion, which the service manager would not watch.
    Arch other = arch() == Arch::x86 ? Arch::x64 : Arch::x86;
    TemporaryRuntime runtime(other);
    std::string companion = "C:\\nowhere\\companion.exe";
    ServiceApp service(arch(), image(), "LxPaired", "", "", "Pair Product=" + companion + "\r\n",
                       "JRE Path=" + windowsPath(runtime.home()) + "\r\n");
    service.install();
    ServiceState stopped = service.startAndAwait(kStopped);
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 0xFFFFFFFFu) << stopped.text;
    EXPECT_NE(service.errorFileText().find("Ein Dienst startet kein Partnerprogramm: installieren Sie " + companion +
                                           " als Dienst."),
              std::string::npos)
        << service.errorFileText();
    EXPECT_FALSE(StandinRecord(runtime.home()).exists());
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
}

INSTANTIATE_TEST_SUITE_P(BothArchsBothImages, ServiceRun,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64),
                                          testing::Values(Image::windowed, Image::console)),
                         [](const testing::TestParamInfo<std::tuple<Arch, Image>>& info) {
                             return archName(std::get<0>(info.param)) + "_" + imageName(std::get<1>(info.param));
                         });

// --- not started by the service manager ---------------------------------------

class ServiceTypeProgram : public testing::TestWithParam<Arch> {};

TEST_P(ServiceTypeProgram, StartedFromAConsoleRunsAsBefore) {
    StandinApp app(GetParam(), AppFolder::Console{},
                   "[Application]\r\nApplication Type=service\r\n[Java Runtime Environment]\r\n"
                   "Main Class=com.example.App\r\n",
                   "MainExitCode=5\r\n");
    LaunchOptions options;
    options.capture = true;
    LaunchResult result = app.runWith(options, {"eins"});
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 5u) << result;
    EXPECT_EQ(app.mainCalls(), (std::vector<std::vector<std::string>>{{"eins"}}));
    // Only a service-type application knows the install words; this one's
    // main gets any other word as it stands.
    StandinApp plain(GetParam(), AppFolder::Console{}, "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n");
    LaunchResult passed = plain.runWith(options, {"--install-service"});
    EXPECT_EQ(passed.exitCode, 0u) << passed;
    EXPECT_EQ(plain.mainCalls(), (std::vector<std::vector<std::string>>{{"--install-service"}}));
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ServiceTypeProgram, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
