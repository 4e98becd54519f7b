#pragma once
// Where the pieces of the end-to-end rig are, and how Linux programs are run.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

// arm64: the native build for Windows on ARM, run by the arm64 Wine in a
// prefix of its own.
enum class Arch { x86, x64, arm64 };

std::string archName(Arch arch);  // "x86", "x64" or "arm64"

// The Windows build tree of an arch (holds launcher.exe).
fs::path windowsBuildDir(Arch arch);
fs::path launcherExe(Arch arch);
// The console launcher of an arch: the same program for the console subsystem.
fs::path consoleLauncherExe(Arch arch);
// The probe that drives the launcher: the x64 one for x86 and x64, the
// ARM64 one for arm64 (the arm64 Wine runs no other machine's programs).
fs::path probeExe(Arch arch = Arch::x64);
// The native settings embedding tool.
fs::path embedSettingsTool();
fs::path wine64();
// How a Windows program of the arch is started: the host's 64-bit Wine, or
// the arm64 one with its prefix (the session's ARM64_WINE and ARM64_WINEPREFIX).
std::vector<std::string> wineCommand(Arch arch);
// That command followed by the program and its arguments.
std::vector<std::string> withWine(Arch arch, const std::vector<std::string>& program);

// The Wine name of a Linux path: /srv/app/x.exe is Z:\srv\app\x.exe.
std::string windowsPath(const fs::path& path);

struct ProcessResult {
    std::string output;  // standard output; standard error goes to the test's own
    int exitStatus = -1;  // as Linux sees it (Wine passes only the low 8 bits)
    bool timedOut = false;
};

// Runs a program with the test's environment; kills it after the timeout.
// With terminalInput its standard input is a pseudo terminal of its own,
// which makes Wine give a console program a console, as a shell would.
ProcessResult runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                         bool terminalInput = false);

// Takes DISPLAY, WINEPREFIX, ARM64_WINEPREFIX and ARM64_WINE from the
// session file named by LAUNCHER_RIG_STATE when the environment lacks them.
void adoptWineSession();

}  // namespace e2e
