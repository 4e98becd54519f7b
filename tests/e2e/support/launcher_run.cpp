#include "launcher_run.h"

#include <cstdio>

#include <sstream>

#include "json_value.h"
#include "standin_record.h"

namespace e2e {

namespace {

// Two digits make one byte, so "4f4b" gives "OK"; a single digit left at the end is dropped.
// std::stoi throws on a pair such as "zz".
std::string bytesFromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

Control controlFrom(const JsonValue& json) {
    Control c;
    c.className = json["class"].text();
    c.id = static_cast<std::uint32_t>(json["id"].number());
    c.text = json["text"].text();
    c.style = static_cast<std::uint32_t>(json["style"].number());
    c.enabled = json["enabled"].flag();
    c.visible = json["visible"].flag();
    c.icon = json["icon"].flag();
    return c;
}

Window windowFrom(const JsonValue& json) {
    Window w;
    w.pid = static_cast<std::uint32_t>(json["pid"].number());
    w.handle = json["handle"].number();
    w.owner = json["owner"].number();
    w.caption = json["caption"].text();
    w.className = json["class"].text();
    w.style = static_cast<std::uint32_t>(json["style"].number());
    w.exStyle = static_cast<std::uint32_t>(json["exStyle"].number());
    w.classStyle = static_cast<std::uint32_t>(json["classStyle"].number());
    // number() is unsigned, so a negative coordinate has to come back from its 32-bit pattern:
    // 4294967264 becomes -32.
    w.x = static_cast<std::int32_t>(static_cast<std::uint32_t>(json["x"].number()));
    w.y = static_cast<std::int32_t>(static_cast<std::uint32_t>(json["y"].number()));
    w.width = static_cast<std::uint32_t>(json["width"].number());
    w.height = static_cast<std::uint32_t>(json["height"].number());
    for (const JsonValue& control : json["controls"].items()) w.controls.push_back(controlFrom(control));
    return w;
}

bool needsQuotes(const std::string& argument) {
    // An empty argument needs the quotes too, or it would vanish from the command line and shift
    // those after it.
    return argument.empty() || argument.find_first_of(" \t") != std::string::npos;
}

}  // namespace

// The first match in recorded order wins when several controls share an id. The pointer leads into
// this window's own list and is valid only while that list stays unchanged.
const Control* Window::control(std::uint32_t id) const {
    for (const Control& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

std::string Window::messageText() const {
    // The class is checked as well as the id, so a window whose control 0xFFFF is of another kind
    // yields an empty text.
    const Control* text = control(0xFFFF);
    return text != nullptr && text->className == "Static" ? text->text : std::string();
}

std::vector<std::uint32_t> Window::buttonIds() const {
    std::vector<std::uint32_t> ids;
    // Group boxes have the class "Button" too; only the low four style bits tell them apart. A
    // style of 0x50000007 masks to 7 and is skipped, 0x50010001 masks to 1 and is kept. Disabled
    // buttons are listed as well.
    const std::uint32_t kTypeMask = 0xF, kGroupBox = 7;  // BS_TYPEMASK, BS_GROUPBOX
    for (const Control& c : controls)
        if (c.className == "Button" && c.visible && (c.style & kTypeMask) != kGroupBox) ids.push_back(c.id);
    return ids;
}

bool Window::showsIcon() const {
    for (const Control& c : controls)
        if (c.icon) return true;
    return false;
}

// A window appears once however many of its controls match. An empty text is found everywhere and
// so returns every window. The pointers lead into this result's list, so the result must outlive
// them.
std::vector<const Window*> LaunchResult::windowsWithText(const std::string& text) const {
    std::vector<const Window*> found;
    for (const Window& w : windows) {
        bool inControls = false;
        for (const Control& c : w.controls) inControls = inControls || c.text.find(text) != std::string::npos;
        if (inControls || w.caption.find(text) != std::string::npos) found.push_back(&w);
    }
    return found;
}

// Needs only the text, not a run. Events with an unknown name change nothing, and a second
// "output" event for the same stream replaces the earlier text instead of adding to it.
LaunchResult parseProbeOutput(const std::string& output) {
    LaunchResult result;
    result.transcript = output;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        JsonValue record;
        // Anything else on the probe's output (a console program's text) is not ours.
        if (line.empty() || line[0] != '{' || !JsonValue::parse(line, record)) continue;
        std::string event = record["event"].text();
        if (event == "started") {
            result.pid = static_cast<std::uint32_t>(record["pid"].number());
        } else if (event == "window") {
            result.windows.push_back(windowFrom(record));
        } else if (event == "action") {
            // Windows may reuse a handle value once a window is destroyed, so two entries can
            // carry the same one. The first entry without an answer takes this one, which leaves
            // the next action to the later window.
            for (Window& w : result.windows) {
                if (w.handle != record["handle"].number() || !w.answer.empty()) continue;
                w.answer = record["answer"].text();
                w.answerError = record["error"].text();
                break;
            }
        } else if (event == "gone") {
            // Entries already gone are passed over for the same reason. The count includes the
            // closing window itself: if three windows were reported before the first one closes,
            // it gets 3.
            for (Window& w : result.windows) {
                if (w.handle != record["handle"].number() || w.gone) continue;
                w.gone = true;
                w.windowsShownBeforeGone = result.windows.size();
                w.processRunningWhenGone = record["running"].flag();
                break;
            }
        } else if (event == "exit") {
            std::uint32_t pid = static_cast<std::uint32_t>(record["pid"].number());
            std::uint32_t code = static_cast<std::uint32_t>(record["code"].number());
            // Relies on "started" having come first; until then the pid is 0 and the launcher's
            // own exit would land among otherExits.
            if (pid == result.pid) {
                result.exited = true;
                result.exitCode = code;
            } else {
                result.otherExits.push_back({pid, code});
            }
        } else if (event == "timeout") {
            result.timedOut = true;
        } else if (event == "startretry") {
            ++result.startRetries;
        } else if (event == "output") {
            (record["stream"].text() == "stdout" ? result.standardOutput : result.standardError) =
                bytesFromHex(record["hex"].text());
        } else if (event == "ctrlc") {
            result.ctrlCSent = record["sent"].flag();
        } else if (event == "error") {
            result.startError = record["message"].text() + " (" + std::to_string(record["code"].number()) + ")";
        }
    }
    return result;
}

// The exe path is quoted in any case, the arguments only where needed: a, b c and an empty one
// become a "b c" "" after it.
std::string commandLineFor(const AppFolder& app, const std::vector<std::string>& arguments) {
    std::string line = "\"" + windowsPath(app.exePath()) + "\"";
    for (const std::string& argument : arguments)
        line += " " + (needsQuotes(argument) ? "\"" + argument + "\"" : argument);
    return line;
}

LaunchResult runLauncher(const AppFolder& app, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& answers, const LaunchOptions& options) {
    std::vector<std::string> argv = wineCommand(app.arch());
    argv.insert(argv.end(), {probeExe(app.arch()).string(), "run",
                                     "--cwd", options.workingDirectory.empty() ? windowsPath(app.path())
                                                                              : options.workingDirectory,
                                     "--timeout", std::to_string(options.timeout.count()),
                                     "--env", "APPDATA=" + windowsPath(app.appData()),
                                     "--env", "LOCALAPPDATA=" + windowsPath(app.localAppData())});
    for (const std::string& assignment : options.environment) {
        argv.push_back("--env");
        argv.push_back(assignment);
    }
    for (const std::string& answer : answers) {
        argv.push_back("--answer");
        argv.push_back(answer);
    }
    if (options.capture) argv.push_back("--capture");
    if (!options.ctrlCOn.empty()) argv.insert(argv.end(), {"--ctrl-c-on", options.ctrlCOn});
    if (!options.standardErrorKind.empty()) argv.insert(argv.end(), {"--stderr", options.standardErrorKind});
    argv.push_back("--");
    // The launcher's command line goes to the probe as one string, so a scenario can fix its exact
    // quoting. A commandLine in the options replaces the built line whole, and the arguments are
    // then ignored.
    argv.push_back(options.commandLine.empty() ? commandLineFor(app, arguments) : options.commandLine);

    // Generous: the probe keeps its own time; this only guards against a probe that hangs.
    ProcessResult probe = runProcess(argv, options.timeout + std::chrono::seconds(60), options.terminal);
    // A probe that printed nothing at all never got to start the launcher
    // (its first line comes before or right after CreateProcessW): Wine
    // itself failed to run it. Run it again, at most twice, and say so.
    for (int again = 1; again <= 2 && !probe.timedOut && probe.exitStatus != 0 &&
                        probe.output.find('{') == std::string::npos;
         ++again) {
        std::printf("e2e: the probe ended with %d before it printed anything; running it again (%d)\n",
                    probe.exitStatus, again);
        std::fflush(stdout);
        // A repeated attempt gets the full time again: with a timeout of 180 seconds that is 240
        // seconds for each of at most three attempts.
        probe = runProcess(argv, options.timeout + std::chrono::seconds(60), options.terminal);
    }
    LaunchResult result = parseProbeOutput(probe.output);
    if (result.startRetries > 0)
        std::printf("e2e: Wine could not set up the launcher's process; the probe started it again (%d)\n",
                    result.startRetries);
    // A hung probe outranks what it reported, so its message replaces a start error already
    // parsed. The pid test below catches a probe that ended without a "started" event, and keeps
    // the message of an "error" event if there was one.
    if (probe.timedOut) {
        result.timedOut = true;
        result.startError = "the probe itself did not end";
    } else if (result.pid == 0 && result.startError.empty()) {
        result.startError = "the probe did not start the launcher (exit status " +
                            std::to_string(probe.exitStatus) + ")";
    }
    // Every run, of every scenario: no misuse of the runtime goes unnoticed.
    checkStandinRecords(app.path().parent_path());
    return result;
}

// GoogleTest prints a result through this operator when an assertion on it fails, so the whole
// transcript is at hand there.
std::ostream& operator<<(std::ostream& out, const LaunchResult& result) {
    out << "launcher pid " << result.pid;
    if (result.exited) out << ", exit code " << result.exitCode;
    if (result.timedOut) out << ", timed out";
    if (!result.startError.empty()) out << ", error: " << result.startError;
    out << ", " << result.windows.size() << " window(s)\nprobe output:\n" << result.transcript;
    return out;
}

}  // namespace e2e
