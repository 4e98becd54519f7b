#pragma once
// An application folder whose "jre\" subfolder holds the stand-in runtime,
// so the launcher finds it beside itself; the runtime's record and
// standin.ini then live beside the exe too.
#include <string>
#include <vector>

#include "launcher_run.h"
#include "standin_record.h"

namespace e2e {

// The variant that copies the realistic runtime instead: its jvm.dll
// imports what a real one imports, and its C runtime lies only in bin.
inline const char kRealisticRuntime[] = "realistic";

class StandinApp {
public:
    // `variant` names a folder of standin-variants whose jvm.dll replaces
    // the runtime's own ("no-create", "failing-init", ...), or is
    // kRealisticRuntime; empty for none.
    StandinApp(Arch arch, const std::string& settings, const std::string& standinIni = "",
               const std::string& variant = "");
    // The same around the arch's console launcher.
    StandinApp(Arch arch, AppFolder::Console, const std::string& settings, const std::string& standinIni = "");

    const AppFolder& folder() const { return app_; }
    // The launcher's folder as Wine names it, without a trailing backslash.
    std::string windowsFolder() const { return windowsPath(app_.path()); }
    // The VM library the launcher chooses by default: the client VM of the
    // jre subfolder (both VMs are the same stand-in).
    std::string vmLibrary() const { return windowsFolder() + "\\jre\\bin\\client\\jvm.dll"; }

    LaunchResult run(const std::vector<std::string>& arguments = {},
                     const std::vector<std::string>& answers = {}) const;
    LaunchResult runWith(const LaunchOptions& options, const std::vector<std::string>& arguments = {}) const;
    LaunchResult runCommandLine(const std::string& argumentText,
                                const std::vector<std::string>& answers = {}) const;

    // The runtime's record as it stands now (standin_record.h).
    StandinRecord standinRecord() const { return StandinRecord(app_.path()); }
    // The record, line by line, with its %XX escapes undone; empty before a run.
    std::vector<std::string> lines() const { return standinRecord().lines(); }
    // The text behind `prefix` of every line that starts with it, in order.
    std::vector<std::string> linesAfter(const std::string& prefix) const {
        return standinRecord().linesAfter(prefix);
    }
    // The option strings the VM received, hooks included ("abort extraInfo=set").
    std::vector<std::string> options() const { return linesAfter("option "); }
    // The same without the two hooks at the end.
    std::vector<std::string> optionsBeforeHooks() const;
    // The String[] elements of each call of the main class's main, in order.
    std::vector<std::vector<std::string>> mainCalls() const { return standinRecord().mainCalls(); }
    std::string record() const { return standinRecord().text(); }  // raw, for failure messages

private:
    void furnish(const std::string& settings, const std::string& standinIni, const std::string& variant);

    AppFolder app_;
};

}  // namespace e2e
