#pragma once
// Runs the launcher of an AppFolder under Wine through the probe and
// returns what the probe saw: every window that became visible, with its
// controls, and the full 32-bit exit code.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app_folder.h"

namespace e2e {

struct Control {
    std::string className;  // "Static", "Button", "Edit", ...
    std::uint32_t id = 0;   // 16-bit control id (a message box's text is 65535)
    std::string text;       // UTF-8
    std::uint32_t style = 0;
    bool enabled = false;
    bool visible = false;
    bool icon = false;      // a Static with SS_ICON that shows an icon
};

struct Window {
    std::uint32_t pid = 0;  // the process that owns it (launcher or a process it started)
    std::uint64_t handle = 0;
    std::uint64_t owner = 0;  // owner window, 0 for none
    std::string caption;
    std::string className;  // "#32770" for dialogs and message boxes
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t classStyle = 0;
    std::int32_t x = 0, y = 0;  // top-left corner on the screen
    std::uint32_t width = 0, height = 0;
    std::vector<Control> controls;
    std::string answer;     // what the probe did with it ("click:1", "wait", ...)
    std::string answerError;  // why the answer could not be given, empty when it was
    // Destroyed or hidden again while the probe watched: how many windows
    // had been reported by then (this one included), and whether its
    // process was still running.
    bool gone = false;
    size_t windowsShownBeforeGone = 0;
    bool processRunningWhenGone = false;

    bool isDialog() const { return className == "#32770"; }
    const Control* control(std::uint32_t id) const;  // null when absent
    // A message box's text (the Static with id 65535), empty when there is none.
    std::string messageText() const;
    // Control ids of the visible buttons (group boxes are not buttons), in
    // the order they were enumerated.
    std::vector<std::uint32_t> buttonIds() const;
    bool showsIcon() const;
};

struct ProcessExit {
    std::uint32_t pid = 0;
    std::uint32_t code = 0;
};

struct LaunchResult {
    std::uint32_t pid = 0;         // the launcher's process id under Wine
    std::vector<Window> windows;   // in the order they became visible
    bool exited = false;           // the launcher ended by itself
    std::uint32_t exitCode = 0;    // its exit code as an unsigned 32-bit number
    bool timedOut = false;         // the probe's time ran out and it killed the processes
    std::vector<ProcessExit> otherExits;  // processes the launcher started
    std::string startError;        // the probe could not start the launcher
    int startRetries = 0;          // starts Wine could not set up, tried again by the probe
    std::string transcript;        // the probe's raw output, for failure messages
    // With LaunchOptions::capture: the launcher's standard output and error, byte for byte.
    std::string standardOutput;
    std::string standardError;
    bool ctrlCSent = false;  // the probe's Ctrl+C went out

    // Windows whose message text (or, failing that, caption) contains the text.
    std::vector<const Window*> windowsWithText(const std::string& text) const;
};

struct LaunchOptions {
    // Time the probe allows the launcher (and what it starts) before killing
    // it. Only a hang reaches it; a run takes 2-4 s, but much longer on a busy
    // machine (32-bit programs run through qemu).
    std::chrono::milliseconds timeout{60000};
    // Further environment variables for the launcher, "NAME=VALUE" each.
    std::vector<std::string> environment;
    // Working directory; empty means the application's folder.
    std::string workingDirectory;
    // The command line as it stands, replacing the one built from the exe
    // path and the arguments (for tests of quoting).
    std::string commandLine;
    // The launcher's standard output and error through pipes of the probe's.
    bool capture = false;
    // The probe runs with a terminal as its standard input, so that Wine
    // gives it a console that a console launcher shares.
    bool terminal = false;
    // The probe sends Ctrl+C to its console once the captured standard
    // output holds this text (needs capture and terminal); empty for none.
    std::string ctrlCOn;
    // "broken": the launcher's standard error is a pipe whose reader is
    // gone; "none": it has no standard error handle. Empty: as capture says.
    std::string standardErrorKind;
};

// The launcher's command line: the quoted exe path and the arguments, each
// quoted when it is empty or holds a space.
std::string commandLineFor(const AppFolder& app, const std::vector<std::string>& arguments);

// Starts the launcher of the folder with the arguments and answers the
// windows that appear, one answer per window in order ("click:ID", "close",
// "sysclose", "escape", "select:FOLDER" for a folder browser, "wait"; windows
// beyond the list get "wait"). "A>B" gives B once the window is enabled
// again after a modal window of its own, e.g. "click:202>click:1".
// Afterwards the stand-in runtime's records are checked: misuse of the
// runtime fails the test (checkStandinRecords).
LaunchResult runLauncher(const AppFolder& app, const std::vector<std::string>& arguments = {},
                         const std::vector<std::string>& answers = {}, const LaunchOptions& options = {});

// Parses the probe's output (exposed for the support library's own tests).
LaunchResult parseProbeOutput(const std::string& output);

std::ostream& operator<<(std::ostream& out, const LaunchResult& result);

}  // namespace e2e
