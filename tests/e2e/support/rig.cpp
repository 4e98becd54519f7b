#include "rig.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace e2e {

namespace {
// What qemu-user prints when it lets a 32-bit Wine process die.
constexpr const char* kQemuCrashLine = "uncaught target signal";
}  // namespace

std::string archName(Arch arch) { return arch == Arch::x86 ? "x86" : arch == Arch::x64 ? "x64" : "arm64"; }

fs::path windowsBuildDir(Arch arch) {
    if (arch == Arch::arm64) return fs::path(LAUNCHER_ARM64_BUILD_DIR);
    return arch == Arch::x86 ? fs::path(LAUNCHER_X86_BUILD_DIR) : fs::path(LAUNCHER_X64_BUILD_DIR);
}

fs::path launcherExe(Arch arch) { return windowsBuildDir(arch) / "launcher.exe"; }

fs::path consoleLauncherExe(Arch arch) { return windowsBuildDir(arch) / "launcher-console.exe"; }

fs::path probeExe(Arch arch) {
    return windowsBuildDir(arch == Arch::arm64 ? Arch::arm64 : Arch::x64) / "tests/e2e/programs/probe/probe.exe";
}

fs::path embedSettingsTool() { return fs::path(EMBED_SETTINGS_TOOL); }

fs::path wine64() { return "/usr/lib/wine/wine64"; }

std::vector<std::string> wineCommand(Arch arch) {
    if (arch != Arch::arm64) return {wine64().string()};
    adoptWineSession();
    const char* prefix = std::getenv("ARM64_WINEPREFIX");
    const char* wine = std::getenv("ARM64_WINE");
    if (prefix == nullptr || wine == nullptr)
        throw std::runtime_error("no arm64 Wine in the session (ARM64_WINEPREFIX, ARM64_WINE)");
    return {"/usr/bin/env", std::string("WINEPREFIX=") + prefix, wine};
}

std::vector<std::string> withWine(Arch arch, const std::vector<std::string>& program) {
    std::vector<std::string> argv = wineCommand(arch);
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}

std::string windowsPath(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

ProcessResult runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                         bool terminalInput) {
    ProcessResult result;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    // The terminal's other side stays with us, unread, for the program's life.
    int terminal = terminalInput ? posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    std::string terminalName;
    if (terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0 && ptsname(terminal) != nullptr)
        terminalName = ptsname(terminal);
    // Error output goes to a file of our own, passed on once the program has
    // ended: a Wine service that the program happens to start (services.exe,
    // winedevice.exe) lives on with the program's descriptors, and would
    // otherwise hold the test's own output open, so that ctest waits for it.
    char errorsName[] = "/tmp/e2e-errors-XXXXXX";
    int errorsFd = mkostemp(errorsName, O_CLOEXEC);
    if (errorsFd >= 0) unlink(errorsName);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        if (errorsFd >= 0) dup2(errorsFd, STDERR_FILENO);
        int input = terminalName.empty() ? open("/dev/null", O_RDONLY) : open(terminalName.c_str(), O_RDWR);
        if (input >= 0) dup2(input, STDIN_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (child < 0 && terminal >= 0) close(terminal);
    if (child < 0) {
        close(pipeFds[0]);
        if (errorsFd >= 0) close(errorsFd);
        return result;
    }

    // Read until the program has ended, not until the end of the output: a
    // process it started may hold the pipe open for longer.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    int status = 0;
    bool ended = false;
    while (!ended) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended && std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ended = true;
        }
        pollfd watch{pipeFds[0], POLLIN, 0};
        poll(&watch, 1, ended ? 0 : 50);
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            result.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    if (terminal >= 0) close(terminal);
    if (errorsFd >= 0) {
        lseek(errorsFd, 0, SEEK_SET);
        std::string errors;
        ssize_t n;
        while ((n = read(errorsFd, buffer, sizeof buffer)) > 0) errors.append(buffer, static_cast<size_t>(n));
        close(errorsFd);
        fwrite(errors.data(), 1, errors.size(), stderr);
        // In the test's own output, in order with its failures: the rig
        // (tests/rig/e2e-entry.sh) runs a case again that failed only after this.
        size_t crash = errors.find(kQemuCrashLine);
        if (crash != std::string::npos) {
            size_t lineStart = errors.rfind('\n', crash);
            lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
            std::string line = errors.substr(lineStart, errors.find('\n', crash) - lineStart);
            std::fflush(stderr);
            std::printf("e2e: qemu killed a process of the run: %s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    if (!result.timedOut) result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {
// The session file's values are plain or single-quoted shell words.
std::string shellWord(const std::string& text) {
    if (text.empty() || text[0] != '\'') return text;
    std::string value;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        else if (!quoted && text[i] == '\\' && i + 1 < text.size()) value += text[++i];
        else value += text[i];
    }
    return value;
}
}  // namespace

void adoptWineSession() {
    const char* state = std::getenv("LAUNCHER_RIG_STATE");
    if (state == nullptr) return;
    bool hostWine = std::getenv("DISPLAY") == nullptr || std::getenv("WINEPREFIX") == nullptr;
    bool arm64Wine = std::getenv("ARM64_WINEPREFIX") == nullptr || std::getenv("ARM64_WINE") == nullptr;
    if (!hostWine && !arm64Wine) return;
    std::ifstream env(fs::path(state) / "env");
    std::string line;
    while (std::getline(env, line)) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string name = line.substr(0, equals);
        bool taken = ((name == "DISPLAY" || name == "WINEPREFIX") && hostWine) ||
                     ((name == "ARM64_WINEPREFIX" || name == "ARM64_WINE") && arm64Wine);
        if (taken) setenv(name.c_str(), shellWord(line.substr(equals + 1)).c_str(), 1);
    }
    setenv("WINEDEBUG", "-all", 0);
}

}  // namespace e2e
