/*
 * Fills an application folder in a fixed order: runtime copy, optional library swap, settings,
 * standin.ini. The run methods then start the launcher on that folder, and the option helper reads
 * what the runtime recorded there.
 */
#include "standin_app.h"

#include "standin_runtime.h"

namespace e2e {

StandinApp::StandinApp(Arch arch, const std::string& settings, const std::string& standinIni,
                       const std::string& variant)
    : app_(arch) {
    furnish(settings, standinIni, variant);
}

StandinApp::StandinApp(Arch arch, AppFolder::Console console, const std::string& settings,
                       const std::string& standinIni)
    : app_(arch, console) {
    furnish(settings, standinIni, "");
}

void StandinApp::furnish(const std::string& settings, const std::string& standinIni, const std::string& variant) {
    Arch arch = app_.arch();
    fs::path jre = app_.path() / "jre";
    bool realistic = variant == kRealisticRuntime;
    copyStandinRuntime(arch, jre, realistic ? "standin-realistic-runtime" : "standin-runtime");
    // The realistic variant is a whole folder, already copied above. Any other name swaps only
    // jvm.dll, after the copy, which would otherwise overwrite it.
    if (!variant.empty() && !realistic) {
        fs::path library = windowsBuildDir(arch) / "standin-variants" / variant / "jvm.dll";
        for (const char* kind : {"server", "client"})
            fs::copy_file(library, jre / "bin" / kind / "jvm.dll", fs::copy_options::overwrite_existing);
    }
    app_.writeSettings(settings);
    // Callers pass bare key lines; an empty string leaves just the section header.
    app_.writeFile("standin.ini", "[Standin]\r\n" + standinIni);
}

LaunchResult StandinApp::run(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& answers) const {
    return runLauncher(app_, arguments, answers);
}

// Strips hooks from the end only: "-Xmx2g", "exit extraInfo=set", "abort extraInfo=set" leaves
// "-Xmx2g". Repeated trailing hooks vanish too, so count them with options().
std::vector<std::string> StandinApp::optionsBeforeHooks() const {
    std::vector<std::string> all = options();
    while (!all.empty() && (all.back() == "abort extraInfo=set" || all.back() == "exit extraInfo=set")) all.pop_back();
    return all;
}

LaunchResult StandinApp::runWith(const LaunchOptions& options, const std::vector<std::string>& arguments) const {
    return runLauncher(app_, arguments, {}, options);
}

LaunchResult StandinApp::runCommandLine(const std::string& argumentText,
                                        const std::vector<std::string>& answers) const {
    LaunchOptions options;
    // The text is appended as it stands, without quoting, so a scenario controls the exact
    // characters.
    options.commandLine = commandLineFor(app_, {}) + argumentText;
    return runLauncher(app_, {}, answers, options);
}

}  // namespace e2e
