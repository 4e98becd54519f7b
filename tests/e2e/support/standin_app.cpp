#include "standin_app.h"

#include "standin_runtime.h"

namespace e2e {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

StandinApp::StandinApp(Arch arch, const std::string& settings, const std::string& standinIni,
                       const std::string& variant)
    : app_(arch) {
    fs::path jre = app_.path() / "jre";
    bool realistic = variant == kRealisticRuntime;
    fs::copy(windowsBuildDir(arch) / (realistic ? "standin-realistic-runtime" : "standin-runtime"), jre,
             fs::copy_options::recursive);
    if (!variant.empty() && !realistic) {
        fs::path library = windowsBuildDir(arch) / "standin-variants" / variant / "jvm.dll";
        for (const char* kind : {"server", "client"})
            fs::copy_file(library, jre / "bin" / kind / "jvm.dll", fs::copy_options::overwrite_existing);
    }
    app_.writeSettings(settings);
    app_.writeFile("standin.ini", "[Standin]\r\n" + standinIni);
}

LaunchResult StandinApp::run(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& answers) const {
    return runLauncher(app_, arguments, answers);
}

LaunchResult StandinApp::runCommandLine(const std::string& argumentText,
                                        const std::vector<std::string>& answers) const {
    LaunchOptions options;
    options.commandLine = commandLineFor(app_, {}) + argumentText;
    return runLauncher(app_, {}, answers, options);
}

std::string StandinApp::record() const {
    return fs::exists(app_.path() / "standin-record.txt") ? app_.readFile("standin-record.txt") : std::string();
}

std::vector<std::string> StandinApp::lines() const {
    std::vector<std::string> result;
    std::string text = record();
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        result.push_back(unescapeRecord(text.substr(start, end - start)));
    }
    return result;
}

std::vector<std::string> StandinApp::linesAfter(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines())
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line.substr(prefix.size()));
    return found;
}

std::vector<std::vector<std::string>> StandinApp::mainCalls() const { return mainCallsIn(lines()); }

std::string unescapeRecord(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = i + 2 < text.size() && text[i] == '%' ? hexDigit(text[i + 1]) : -1;
        int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            plain += text[i];
            continue;
        }
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return plain;
}

}  // namespace e2e
