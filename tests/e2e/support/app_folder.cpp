/*
 * Builds a throwaway application on disk and removes it again. The constructor lays out a unique
 * root with the exe copy in its "app" subfolder, and the write methods then fill that subfolder.
 * embedSettings changes the exe copy itself, so it belongs before the launch that should find the
 * settings. Failed checks are thrown as std::runtime_error, while the destructors swallow their
 * errors.
 */
#include "app_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

namespace {
void writeBytes(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}
}  // namespace

AppFolder::AppFolder(Arch arch, const std::string& exeName) : AppFolder(arch, exeName, launcherExe(arch)) {}

AppFolder::AppFolder(Arch arch, Console, const std::string& exeName)
    : AppFolder(arch, exeName, consoleLauncherExe(arch)) {}

AppFolder::AppFolder(Arch arch, const std::string& exeName, const fs::path& image) : arch_(arch), exeName_(exeName) {
    std::string pattern = (fs::temp_directory_path() / "launcher-e2e-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so the pattern must be a
    // writable string and root_ is taken from it only afterwards.
    if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("cannot create a folder for " + pattern);
    root_ = pattern;
    path_ = root_ / "app";
    fs::create_directories(path_);
    // Only the APPDATA folder is created here; localAppData() names a path that need not exist
    // yet.
    fs::create_directories(appData());
    if (!fs::exists(image))
        throw std::runtime_error(image.string() + " is missing: build the " + archName(arch) + " preset");
    fs::copy_file(image, exePath());
}

AppFolder::~AppFolder() {
    if (std::getenv("E2E_KEEP_FOLDERS") != nullptr) return;
    // The error_code overload reports instead of throwing; an exception leaving a destructor would
    // end the whole test program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path AppFolder::settingsPath() const {
    std::string name = exeName_;
    // Only the last extension is replaced: "my.app.exe" gives "my.app.ini".
    size_t dot = name.rfind('.');
    return path_ / (dot == std::string::npos ? name : name.substr(0, dot) + ".ini");
}

void AppFolder::writeSettings(const std::string& text) const { writeBytes(settingsPath(), text); }

void AppFolder::writeFile(const std::string& relativePath, const std::string& content) const {
    writeBytes(path_ / relativePath, content);
}

std::string AppFolder::readFile(const std::string& relativePath) const {
    std::ifstream in(path_ / relativePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + (path_ / relativePath).string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AppFolder::embedSettings(const std::string& settingsText, const std::string& upgradeCode,
                              const std::string& passphrase) const {
    // Kept beside the application's folder, so that neither the plain settings text nor the
    // enciphered files turn up among its contents.
    fs::path work = root_ / "embed";
    writeBytes(work / "embedded.ini", settingsText);
    if (!fs::exists(embedSettingsTool()))
        throw std::runtime_error(embedSettingsTool().string() + " is missing: build the native preset");
    ProcessResult tool = runProcess({embedSettingsTool().string(), "--settings", (work / "embedded.ini").string(),
                                     "--upgrade-code", upgradeCode, "--passphrase", passphrase, "--out-dir",
                                     work.string()},
                                    std::chrono::seconds(30));
    if (tool.exitStatus != 0) throw std::runtime_error("embed-settings failed: " + tool.output);
    // The probe runs under Wine and gets Windows paths for its files, whereas the tool above gets
    // Linux ones. It is given two files from the tool's output folder, so this step has to come
    // second.
    std::vector<std::string> embed = {probeExe(arch()).string(), "embed", windowsPath(exePath()), "9000",
                                      windowsPath(work / "settings-9000.bin"), "8000",
                                      windowsPath(work / "settings-8000.bin")};
    ProcessResult probe = runProcess(withWine(arch(), embed), std::chrono::seconds(60));
    if (probe.exitStatus != 0) throw std::runtime_error("probe embed failed: " + probe.output);
}

PrefixFolder::PrefixFolder(const std::string& name) : name_(name) {
    adoptWineSession();
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) throw std::runtime_error("WINEPREFIX is not set: run through ctest");
    path_ = fs::path(prefix) / "drive_c" / name;
    // An existing folder of that name is accepted, and the destructor then removes it with
    // everything inside.
    fs::create_directories(path_);
}

PrefixFolder::~PrefixFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace e2e
