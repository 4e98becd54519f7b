/*
 * Places runtime copies, edits the prefix's registry through Wine's reg.exe and turns the probe's
 * transcript into events. Registry calls all pass through one function that adds the view switch;
 * adds get a retry layer above it, deletes run once. A registered key lives as long as its object,
 * which keeps a failed add as text for the test to assert on.
 */
#include "standin_runtime.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "json_value.h"

namespace e2e {

void copyStandinRuntime(Arch arch, const fs::path& home, const char* folder) {
    fs::path built = windowsBuildDir(arch) / folder;
    // Checked before anything is created, so a missing build leaves no half-made home.
    if (!fs::exists(built / "bin" / "server" / "jvm.dll"))
        throw std::runtime_error(built.string() + " is missing: build the " + archName(arch) + " preset");
    fs::create_directories(home);
    // Merges into an existing home: files of the same name are replaced, others stay.
    fs::copy(built, home, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The home may lie outside the application's folder root, where the check after each run would
    // not find its record by itself.
    watchStandinRecord(home);
}

void writeStandinConfig(const fs::path& home, const std::string& lines) {
    std::ofstream out(home / "standin.ini", std::ios::binary | std::ios::trunc);
    out << "[Standin]\r\n" << lines;
    if (!out) throw std::runtime_error("cannot write " + (home / "standin.ini").string());
}

ProcessResult runReg(RegistryBits view, const std::vector<std::string>& arguments, Arch prefix) {
    std::vector<std::string> argv = withWine(prefix, {"reg"});
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(view == RegistryBits::b32 ? "/reg:32" : "/reg:64");
    return runProcess(argv, std::chrono::seconds(60));
}

ProcessResult addRegistryValue(RegistryBits view, const std::vector<std::string>& arguments, Arch prefix) {
    std::vector<std::string> add = {"add"};
    add.insert(add.end(), arguments.begin(), arguments.end());
    ProcessResult added = runReg(view, add, prefix);
    // Exit codes 1, 1, 0 succeed on the third run. A timeout is not repeated, and the caller gets
    // the last result.
    for (int again = 1; again <= 2 && !added.timedOut && added.exitStatus != 0; ++again) {
        std::printf("e2e: reg add ended with %d; running it again (%d)\n", added.exitStatus, again);
        std::fflush(stdout);
        added = runReg(view, add, prefix);
    }
    return added;
}

// The root must end in a backslash: "SOFTWARE\JavaSoft\JDK\" and "71104.2.1" are simply joined.
RegisteredRuntime::RegisteredRuntime(Arch prefix, RegistryBits view, const std::string& root, const std::string& version,
                                     const std::string& javaHome)
    : prefix_(prefix), view_(view), key_("HKLM\\" + root + version) {
    // The result is ignored, since normally there is no such key and the delete fails.
    runReg(view_, {"delete", key_, "/f"}, prefix_);  // left over from a run that was killed
    ProcessResult added =
        addRegistryValue(view_, {key_, "/v", "JavaHome", "/t", "REG_SZ", "/d", javaHome, "/f"}, prefix_);
    if (added.exitStatus != 0)
        error_ = "reg add " + key_ + " failed with " + std::to_string(added.exitStatus) + ": " + added.output;
}

RegisteredRuntime::~RegisteredRuntime() { runReg(view_, {"delete", key_, "/f"}, prefix_); }

std::vector<ProbeEvent> processEvents(const LaunchResult& result) {
    std::vector<ProbeEvent> events;
    std::istringstream lines(result.transcript);
    std::string line;
    while (std::getline(lines, line)) {
        JsonValue record;
        // Lines that are not JSON objects are skipped, so other output in the transcript does no
        // harm.
        if (line.empty() || line[0] != '{' || !JsonValue::parse(line, record)) continue;
        ProbeEvent event;
        event.event = record["event"].text();
        if (event.event != "exit" && event.event != "child") continue;
        event.pid = static_cast<std::uint32_t>(record["pid"].number());
        event.code = static_cast<std::uint32_t>(record["code"].number());
        event.at = record["t"].number();
        event.parent = static_cast<std::uint32_t>(record["parent"].number());
        events.push_back(event);
    }
    return events;
}

}  // namespace e2e
