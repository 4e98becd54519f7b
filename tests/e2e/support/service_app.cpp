#include "service_app.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "standin_runtime.h"

namespace e2e {

using namespace std::chrono_literals;

namespace {

// The number of a line "NAME : <n> ..." of sc's output, or of its "(0x...)" when it has one.
bool fieldOf(const std::string& text, const std::string& name, std::uint32_t& value) {
    std::smatch match;
    std::regex line(name + R"(\s*:\s*(-?\d+)(?:\s+\(0x([0-9a-fA-F]+)\))?)");
    if (!std::regex_search(text, match, line)) return false;
    // "WIN32_EXIT_CODE : 1077 (0x435)" is read from its hexadecimal part, "STATE : 4 RUNNING" from
    // the decimal one. A bare -1 wraps to 4294967295 in the cast.
    value = match[2].matched ? std::uint32_t(std::stoul(match[2].str(), nullptr, 16))
                             : std::uint32_t(std::stol(match[1].str()));
    return true;
}

// A line "NAME : 0x<hex>", as sc prints the checkpoint and the wait hint.
void hexFieldOf(const std::string& text, const std::string& name, std::uint32_t& value) {
    // Without a match the value stays as it was, so the caller's default holds.
    std::smatch match;
    if (std::regex_search(text, match, std::regex(name + R"(\s*:\s*0x([0-9a-fA-F]+))")))
        value = std::uint32_t(std::stoul(match[1].str(), nullptr, 16));
}

// Looks for both the Wine and the Linux spelling of the folder, since either may stand in a
// command line. Entries of /proc that are no process, or one that has just ended, read as empty
// and do not count.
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

}  // namespace

std::string imageName(Image image) { return image == Image::console ? "console" : "windowed"; }

std::string archAndImageName(const testing::TestParamInfo<std::tuple<Arch, Image>>& info) {
    return archName(std::get<0>(info.param)) + "_" + imageName(std::get<1>(info.param));
}

ProcessResult runSc(const std::vector<std::string>& arguments, Arch prefix) {
    std::vector<std::string> argv = withWine(prefix, {"sc"});
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv, 60s);
}

ServiceState queryService(const std::string& name, Arch prefix) {
    ProcessResult query = runSc({"query", name}, prefix);
    ServiceState state;
    state.text = query.output;
    std::uint32_t number = 0;
    // The STATE line alone decides whether the service exists. When sc fails or is killed after
    // its 60 s, exists is false and state is 0, which equals none of the k constants.
    state.exists = fieldOf(query.output, "STATE", number);
    state.state = int(number);
    fieldOf(query.output, "WIN32_EXIT_CODE", state.win32ExitCode);
    fieldOf(query.output, "SERVICE_EXIT_CODE", state.serviceExitCode);
    hexFieldOf(query.output, "CHECKPOINT", state.checkPoint);
    hexFieldOf(query.output, "WAIT_HINT", state.waitHint);
    return state;
}

// Asks at least once, and checks the time only between queries, so a slow sc can overrun the
// limit. Callers must compare the returned state themselves.
ServiceState awaitState(const std::string& name, int wanted, std::chrono::seconds limit, Arch prefix) {
    auto end = std::chrono::steady_clock::now() + limit;
    ServiceState state = queryService(name, prefix);
    while (state.state != wanted && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(200ms);
        state = queryService(name, prefix);
    }
    return state;
}

bool processesEnd(const fs::path& folder, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (processesIn(folder) > 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

std::string registryText(const std::string& key) { return runReg(RegistryBits::b64, {"query", key}).output; }

std::string registryValue(const std::string& text, const std::string& value) {
    std::smatch match;
    // The name has to begin its line, so the same word inside another value's data is not taken.
    // "Start" finds "0x2" in "    Start    REG_DWORD    0x2". The name goes into the pattern
    // unescaped.
    std::regex line("\\n\\s+" + value + "\\s+REG_[A-Z_]+\\s+([^\\r\\n]*)");
    return std::regex_search(text, match, line) ? match[1].str() : std::string();
}

std::string serviceKey(const std::string& name) { return "HKLM\\System\\CurrentControlSet\\Services\\" + name; }

std::string eventSourceKey(const std::string& name) {
    return "HKLM\\System\\CurrentControlSet\\Services\\EventLog\\Application\\" + name;
}

std::string waitsForEnd(const std::string& folderName) {
    // standin.ini's texts take "\\" for a backslash ("\t" would be a tab).
    std::string escaped;
    for (char c : folderName + "\\main-may-end") escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "MainWaitsForFile=" + escaped + "\r\n";
}

// Compares whole lines; a part of a line is not enough.
bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

ServiceApp::ServiceApp(Arch arch, Image image, const std::string& name, const std::string& serviceLines,
                       const std::string& standinIni, const std::string& settingsLines,
                       const std::string& runtimeLines)
    : name_(name + "_" + archName(arch) + "_" + imageName(image)),
      app_(image == Image::console ? StandinApp(arch, AppFolder::Console{}, "", standinIni)
                                   : StandinApp(arch, "", standinIni)) {
    // The settings lines continue [Application] and the runtime lines [Java Runtime Environment],
    // while the service lines end the file, so they may open further sections.
    std::string text = "[Application]\r\nApplication Type=service\r\nError File=" + errorFile() + "\r\n" +
                       settingsLines + "\r\n[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" +
                       runtimeLines + "\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n" +
                       "\r\n[Service]\r\nService Name=" + name_ + "\r\n" + serviceLines;
    // The search goes on behind the inserted value, so a value that held its own placeholder could
    // not loop forever. standinIni is not part of this text and gets no replacement here.
    for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"{name}", name_},
                                             std::pair<std::string, std::string>{"{folder}", app_.windowsFolder()}})
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    app_.folder().writeSettings(text);
    runSc({"delete", name_}, prefix());  // left over from a run that was killed
}

ServiceApp::~ServiceApp() {
    ServiceState left = queryService(name_, prefix());
    // A service deleted while it runs is only marked for deletion and keeps its name until it
    // ends, so it is stopped first. The wait is bounded at 20 s.
    if (left.exists && left.state != kStopped) {
        runSc({"stop", name_}, prefix());
        awaitState(name_, kStopped, 20s, prefix());
    }
    runSc({"delete", name_}, prefix());
    // The event source has a key outside the service's own, which sc delete does not remove. With
    // /f, reg does not ask for confirmation.
    runReg(RegistryBits::b64, {"delete", eventSourceKey(name_), "/f"});
}

// A missing file gives empty text, just like an empty one.
std::string ServiceApp::errorFileText() const {
    std::ifstream in(app_.folder().path() / "error.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

LaunchResult ServiceApp::command(const std::string& word) const {
    LaunchOptions options;
    options.capture = true;
    return runLauncher(app_.folder(), {word}, {"click:1"}, options);
}

void ServiceApp::install() const {
    LaunchResult installed = command("--install-service");
    // Checked before the exit code, which is 0 by default and would make a hang look like success.
    // ASSERT leaves only this method, so the caller runs on after a failure.
    ASSERT_TRUE(installed.exited) << installed;
    ASSERT_EQ(installed.exitCode, 0u) << installed;
}

ServiceState ServiceApp::startAndAwait(int wanted, const std::vector<std::string>& parameters) const {
    std::vector<std::string> arguments = {"start", name_};
    arguments.insert(arguments.end(), parameters.begin(), parameters.end());
    ServiceState state;
    for (int attempt = 0;; ++attempt) {
        runSc(arguments, prefix());
        state = awaitState(name_, wanted, std::chrono::seconds(90), prefix());
        bool neverStarted = state.state == kStopped && state.win32ExitCode == 1077 && !app_.standinRecord().exists();
        if (!neverStarted || attempt == 2) return state;
        std::printf("e2e: the service process never started (1077); starting it again (%d)\n", attempt + 1);
        std::fflush(stdout);
    }
}

bool ServiceApp::startUntilMainRuns(const std::vector<std::string>& parameters) const {
    ServiceState running = startAndAwait(kRunning, parameters);
    if (running.state != kRunning) {
        ADD_FAILURE() << "the service does not run\n" << running.text << app_.record() << errorFileText();
        return false;
    }
    if (awaitMainCall().empty()) {
        ADD_FAILURE() << "the service runs, but main was never called\n" << app_.record();
        return false;
    }
    return true;
}

// Returns an empty list when the 30 s pass without a call, which startUntilMainRuns turns into a
// failure.
std::vector<std::vector<std::string>> ServiceApp::awaitMainCall() const {
    auto end = std::chrono::steady_clock::now() + 30s;
    std::vector<std::vector<std::string>> calls = app_.mainCalls();
    while (calls.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(100ms);
        calls = app_.mainCalls();
    }
    return calls;
}

ServiceState ServiceApp::stop() const {
    runSc({"stop", name_}, prefix());
    return awaitState(name_, kStopped, std::chrono::seconds(90), prefix());
}

std::vector<std::string> ServiceApp::record() const {
    StandinRecord record = app_.standinRecord();
    // EXPECT and not ASSERT, which cannot be used in a method that returns a value; the lines are
    // returned even after misuse.
    EXPECT_TRUE(record.misuse().empty()) << record.text();
    return record.lines();
}

}  // namespace e2e
