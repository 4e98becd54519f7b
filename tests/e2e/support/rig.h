#pragma once
// Where the pieces of the end-to-end rig are, and how Linux programs are run.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

enum class Arch { x86, x64 };

std::string archName(Arch arch);  // "x86" or "x64"

// The Windows build tree of an arch (holds launcher.exe).
fs::path windowsBuildDir(Arch arch);
fs::path launcherExe(Arch arch);
// The console launcher of an arch: the same program for the console subsystem.
fs::path consoleLauncherExe(Arch arch);
// The probe that drives the launcher (the 64-bit one, for both archs).
fs::path probeExe();
// The native settings embedding tool.
fs::path embedSettingsTool();
fs::path wine64();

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

// Takes DISPLAY and WINEPREFIX from the session file named by
// LAUNCHER_RIG_STATE when the environment lacks them.
void adoptWineSession();

}  // namespace e2e
