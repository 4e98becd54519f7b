// The end-to-end tests' hands and eyes inside Wine.
//
//   probe run [--cwd DIR] [--timeout MS] [--settle MS] [--env NAME=VALUE]...
//             [--answer A]... [--capture] [--ctrl-c-on TEXT] [--stderr broken|none]
//             -- COMMAND_LINE
//       Starts COMMAND_LINE (passed to CreateProcessW as it stands), prints a
//       record for each top-level window of it (or of a process it starts)
//       that becomes visible and answers it with the next answer (an answer
//       "A>B" gives B when the window returns from a modal window); prints the
//       exit code of every process as an unsigned 32-bit number. --capture
//       gives the program pipes for its standard output and error and prints
//       their bytes at the end ("output" records, in hex). --ctrl-c-on sends
//       Ctrl+C to every process of the probe's console once the captured
//       standard output holds TEXT. --stderr gives the program a standard
//       error whose reader is gone (broken) or no handle at all (none).
//   probe embed EXE ID FILE [ID FILE...]
//       Adds FILE as RCDATA resource ID (language neutral) to EXE in place.
//   probe channel NAME HOLD_FILE
//       Founds a single-instance block named NAME (2092 bytes) as a first
//       instance whose listener thread has already ended would leave it:
//       the probe's own process id, a registered message, and the id of a
//       thread that has ended. Creates HOLD_FILE once the block stands and
//       keeps it until HOLD_FILE is deleted (at most two minutes).
//
// Output: one JSON object per line, "event" says what it is; a reported
// window that is destroyed or hidden again gets a "gone" record. Exit code 0
// when the started processes ended, 1 on timeout, 2 for bad usage, 3 when
// the program could not be started or the resources not written.
#include <windows.h>

#include <string>
#include <vector>

#include "captured_output.h"
#include "json_line.h"
#include "probe_commands.h"
#include "process_tree.h"
#include "windows_of_process.h"
#include "../sorted_containers.h"

namespace {

struct RunRequest {
    std::wstring commandLine;
    std::wstring workingDirectory;
    std::vector<std::wstring> answers;
    std::vector<std::wstring> environment;  // NAME=VALUE, set for the started program
    DWORD timeoutMs = 60000;
    DWORD settleMs = 100;
    bool capture = false;
    std::string ctrlCOn;  // UTF-8 text in the captured standard output; empty for no Ctrl+C
    std::wstring stderrKind;  // "broken", "none" or empty
};

// The probe shares the console it sends an event to: it takes the event
// itself as handled and goes on watching.
BOOL WINAPI keepProbeRunning(DWORD) { return TRUE; }

void sendCtrlC() {
    SetConsoleCtrlHandler(&keepProbeRunning, TRUE);
    BOOL sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    JsonLine().field("event", "ctrlc").field("sent", sent != FALSE)
        .field("code", static_cast<std::uint64_t>(sent ? 0 : GetLastError())).emit();
}

void reportOutput(CapturedStream& stream, const char* name) {
    JsonLine().field("event", "output").field("stream", name).field("hex", hexText(stream.finish(5000)).c_str()).emit();
}

std::uint64_t handleNumber(HWND window) { return reinterpret_cast<UINT_PTR>(window); }

// The second half of an "A>B" answer, waiting for its window to come back
// from a modal window of its own.
struct LaterAnswer {
    HWND window;
    std::wstring answer;
    bool wasDisabled = false;
};

void emitAction(HWND window, const std::wstring& answer, bool done, const std::wstring& error) {
    JsonLine action;
    action.field("event", "action").field("handle", handleNumber(window)).field("answer", answer).field("ok", done);
    if (!done) action.field("error", error);
    action.emit();
}

// Gives A now and keeps B of "A>B" for later.
void giveAnswer(HWND window, const std::wstring& answer, std::vector<LaterAnswer>& later) {
    size_t then = answer.find(L'>');
    std::wstring now = answer.substr(0, then);
    std::wstring error;
    bool done = applyAnswer(window, now, error);
    emitAction(window, now, done, error);
    if (done && then != std::wstring::npos) later.push_back({window, answer.substr(then + 1)});
}

void answerReturnedWindows(std::vector<LaterAnswer>& later) {
    std::vector<LaterAnswer> waiting;
    std::vector<LaterAnswer> due;
    for (LaterAnswer& entry : later) {
        if (!IsWindow(entry.window)) continue;
        std::wstring next = entry.answer.substr(0, entry.answer.find(L'>'));
        if (!IsWindowEnabled(entry.window)) entry.wasDisabled = true;
        else if (entry.wasDisabled && answerCanBeGiven(entry.window, next)) {
            due.push_back(entry);
            continue;
        }
        waiting.push_back(entry);
    }
    later = waiting;
    for (const LaterAnswer& entry : due) giveAnswer(entry.window, entry.answer, later);
}

// Windows reported and not yet gone, with their process.
using ShownWindows = SortedMap<HWND, DWORD>;

// Reports each shown window that has been destroyed or hidden since, and
// whether its process was still running then.
void reportGoneWindows(const ProcessTree& tree, ShownWindows& shown) {
    for (auto it = shown.begin(); it != shown.end();) {
        if (IsWindow(it->first) && IsWindowVisible(it->first)) {
            ++it;
            continue;
        }
        JsonLine().field("event", "gone").field("handle", handleNumber(it->first))
            .field("running", tree.running(it->second)).emit();
        it = shown.erase(it);
    }
}

// Windows that were hidden again while they settled, as they were when
// first seen, with their process: one that shows again is reported then;
// one that is destroyed without showing again was still on the screen for
// a moment, so it is reported as it was then, and gone.
struct FirstSight {
    DWORD pid;
    std::string description;
};
using HiddenAtOnce = SortedMap<HWND, FirstSight>;

void reportDestroyedWhileHidden(const ProcessTree& tree, HiddenAtOnce& hidden) {
    for (auto it = hidden.begin(); it != hidden.end();) {
        if (IsWindow(it->first)) {
            ++it;
            continue;
        }
        emitLine(it->second.description);
        JsonLine().field("event", "gone").field("handle", handleNumber(it->first))
            .field("running", tree.running(it->second.pid)).emit();
        it = hidden.erase(it);
    }
}

// Reads, reports and answers the windows that became visible since last time.
void answerNewWindows(const ProcessTree& tree, const RunRequest& request, SortedSet<HWND>& seen,
                      ShownWindows& shown, HiddenAtOnce& hidden, size_t& nextAnswer, std::vector<LaterAnswer>& later) {
    for (HWND window : visibleTopLevelWindows(tree.ids())) {
        if (!seen.insert(window).second) continue;
        hidden.erase(window);  // shows again: reported from now on as any other
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        // As it is on the screen now, in case it goes while it settles.
        std::string asFirstSeen = describeWindow(window, pid);
        // Gone between the listing and the first look: nothing of it could
        // be read (every window has a class), so there is nothing to report.
        if (!IsWindow(window) && asFirstSeen.find("\"class\":\"\"") != std::string::npos) {
            seen.erase(window);
            continue;
        }
        // Let the window finish its own set-up before its texts are read.
        Sleep(request.settleMs);
        if (!IsWindow(window) || !IsWindowVisible(window)) {
            reportGoneWindows(tree, shown);
            hidden[window] = {pid, asFirstSeen};
            seen.erase(window);  // hidden again at once: report it when it shows
            reportDestroyedWhileHidden(tree, hidden);
            continue;
        }
        std::string settled = describeWindow(window, pid);
        // Destroyed while it was being read: what could still be read is
        // partial, so it is reported as it was first seen, and gone.
        if (!IsWindow(window)) {
            reportGoneWindows(tree, shown);
            hidden[window] = {pid, asFirstSeen};
            seen.erase(window);
            reportDestroyedWhileHidden(tree, hidden);
            continue;
        }
        // Whatever went while this one settled goes first: the order of the
        // records is the order on the screen.
        reportGoneWindows(tree, shown);
        emitLine(settled);
        shown[window] = pid;

        std::wstring answer = nextAnswer < request.answers.size() ? request.answers[nextAnswer++] : L"wait";
        giveAnswer(window, answer, later);
    }
}

int run(RunRequest request) {
    for (const std::wstring& assignment : request.environment) {
        size_t equals = assignment.find(L'=');
        SetEnvironmentVariableW(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str());
    }
    // The program's own output goes to the probe's error output, so that it
    // never runs into the records on standard output.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                               nullptr);
    HANDLE errors = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &errors, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = errors;
    startup.hStdError = errors;
    CapturedStream output;
    CapturedStream errorOutput;
    if (request.capture) {
        startup.hStdOutput = output.writeEnd();
        startup.hStdError = errorOutput.writeEnd();
    }
    HANDLE brokenRead = nullptr, brokenWrite = nullptr;
    if (request.stderrKind == L"broken" && CreatePipe(&brokenRead, &brokenWrite, &inherit, 0)) {
        CloseHandle(brokenRead);
        startup.hStdError = brokenWrite;
    } else if (request.stderrKind == L"none") {
        startup.hStdError = nullptr;
    }
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = request.commandLine;
    // Now and then Wine cannot set up a new process at all (ERROR_INTERNAL_ERROR,
    // before any of the program has run): that start is tried again, at
    // most twice, and reported. Any other failure stands.
    BOOL started = FALSE;
    DWORD startError = 0;
    for (int attempt = 1;; ++attempt) {
        started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                 request.workingDirectory.empty() ? nullptr : request.workingDirectory.c_str(),
                                 &startup, &process);
        startError = GetLastError();
        if (started || startError != ERROR_INTERNAL_ERROR || attempt == 3) break;
        JsonLine().field("event", "startretry").field("code", static_cast<std::uint64_t>(startError)).emit();
        Sleep(200);
        commandLine = request.commandLine;
    }
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    if (errors != nullptr) CloseHandle(errors);
    output.closeWriteEnd();
    errorOutput.closeWriteEnd();
    if (brokenWrite != nullptr) CloseHandle(brokenWrite);
    if (!started) return failure(L"CreateProcessW failed", startError);
    CloseHandle(process.hThread);
    JsonLine().field("event", "started").field("pid", static_cast<std::uint64_t>(process.dwProcessId)).emit();

    ProcessTree tree(process.dwProcessId, process.hProcess);
    SortedSet<HWND> seen;
    ShownWindows shown;
    HiddenAtOnce hidden;
    size_t nextAnswer = 0;
    std::vector<LaterAnswer> later;
    ULONGLONG start = GetTickCount64();
    for (;;) {
        tree.discoverChildren();
        reportGoneWindows(tree, shown);
        answerNewWindows(tree, request, seen, shown, hidden, nextAnswer, later);
        answerReturnedWindows(later);
        // Before the process's end is reported: its windows went first.
        reportDestroyedWhileHidden(tree, hidden);
        tree.reportEnded();
        if (!request.ctrlCOn.empty() && output.contains(request.ctrlCOn)) {
            sendCtrlC();
            request.ctrlCOn.clear();
        }
        if (!tree.anyRunning()) {
            if (request.capture) {
                reportOutput(output, "stdout");
                reportOutput(errorOutput, "stderr");
            }
            return 0;
        }
        ULONGLONG elapsed = GetTickCount64() - start;
        if (elapsed >= request.timeoutMs) break;
        tree.waitAny(25);
    }
    std::string killed = "[";
    for (DWORD id : tree.killRunning()) {
        if (killed.size() > 1) killed += ',';
        killed += std::to_string(id);
    }
    JsonLine().field("event", "timeout").field("ms", static_cast<std::uint64_t>(request.timeoutMs))
        .raw("killed", killed + "]").emit();
    if (request.capture) {
        reportOutput(output, "stdout");
        reportOutput(errorOutput, "stderr");
    }
    return 1;
}

int runCommand(int argc, wchar_t** argv) {
    RunRequest request;
    int i = 2;
    for (; i < argc; ++i) {
        std::wstring option = argv[i];
        if (option == L"--") break;
        if (option == L"--capture") {
            request.capture = true;
            continue;
        }
        if (i + 1 >= argc) return usage(L"option without a value");
        const wchar_t* value = argv[++i];
        if (option == L"--cwd") request.workingDirectory = value;
        else if (option == L"--timeout") {
            if (!parseCount(value, request.timeoutMs)) return usage(L"--timeout takes milliseconds");
        } else if (option == L"--settle") {
            if (!parseCount(value, request.settleMs)) return usage(L"--settle takes milliseconds");
        } else if (option == L"--env") {
            std::wstring assignment = value;
            if (assignment.find(L'=') == 0 || assignment.find(L'=') == std::wstring::npos)
                return usage(L"--env takes NAME=VALUE");
            request.environment.push_back(assignment);
        } else if (option == L"--answer") {
            if (!isValidAnswer(value))
                return usage(L"answers are click:ID, select:FOLDER, close, sysclose, escape or wait, or A>B");
            request.answers.push_back(value);
        } else if (option == L"--stderr") {
            request.stderrKind = value;
            if (request.stderrKind != L"broken" && request.stderrKind != L"none")
                return usage(L"--stderr takes broken or none");
        } else if (option == L"--ctrl-c-on") {
            int size = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
            std::string text(size > 0 ? size - 1 : 0, '\0');
            if (size > 1) WideCharToMultiByte(CP_UTF8, 0, value, -1, &text[0], size, nullptr, nullptr);
            request.ctrlCOn = text;
        } else return usage(L"unknown option");
    }
    if (i + 2 != argc) return usage(L"probe run [options] -- COMMAND_LINE");
    if (!request.ctrlCOn.empty() && !request.capture) return usage(L"--ctrl-c-on needs --capture");
    request.commandLine = argv[i + 1];
    return run(request);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"run") return runCommand(argc, argv);
    if (command == L"embed") return embedCommand(argc, argv);
    if (command == L"channel") return channelCommand(argc, argv);
    return usage(L"probe run|embed|channel ...");
}
