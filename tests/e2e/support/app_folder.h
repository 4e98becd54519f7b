#pragma once
// A fresh folder that holds one application: a copy of launcher.exe, its
// settings file and whatever else a scenario puts beside them.
#include <string>

#include "rig.h"

namespace e2e {

class AppFolder {
public:
    // Copies build/<arch>/launcher.exe into a new temporary folder under the
    // given name (the settings file takes the same name with ".ini").
    explicit AppFolder(Arch arch, const std::string& exeName = "launcher.exe");
    // The same with the arch's console launcher (launcher-console.exe) as the exe.
    struct Console {};
    AppFolder(Arch arch, Console, const std::string& exeName = "launcher.exe");
    // Removes the folder, unless E2E_KEEP_FOLDERS is set (for a look after a failure).
    ~AppFolder();
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;

    Arch arch() const { return arch_; }
    // The application's folder; it holds nothing the scenario did not put there.
    const fs::path& path() const { return path_; }
    fs::path exePath() const { return path_ / exeName_; }
    fs::path settingsPath() const;
    // The APPDATA folder that runLauncher gives the launcher (per-user
    // settings), outside the application's folder and its own per scenario.
    fs::path appData() const { return root_ / "appdata"; }
    // The LOCALAPPDATA folder that runLauncher gives it, likewise.
    fs::path localAppData() const { return root_ / "localappdata"; }

    // The settings file beside the exe, written byte for byte (UTF-8 text
    // reads as the ANSI code page, as an application's installer would leave it).
    void writeSettings(const std::string& text) const;
    // Any file, relative to the folder; folders are created as needed.
    void writeFile(const std::string& relativePath, const std::string& content) const;
    std::string readFile(const std::string& relativePath) const;

    // Enciphers settingsText with embed-settings and adds the results as
    // RCDATA 9000 and 8000 to the exe copy. The launcher finds them only
    // when the settings file holds the same "Upgrade Code".
    void embedSettings(const std::string& settingsText, const std::string& upgradeCode,
                       const std::string& passphrase) const;

private:
    AppFolder(Arch arch, const std::string& exeName, const fs::path& image);

    Arch arch_;
    std::string exeName_;
    fs::path root_;
    fs::path path_;
};

// A folder on the Wine prefix's drive C:, removed again when the object goes.
// Wine's folder browser walks its tree from the desktop through drive C:;
// it cannot select a folder on the drive that maps the Linux root.
class PrefixFolder {
public:
    explicit PrefixFolder(const std::string& name);
    ~PrefixFolder();
    PrefixFolder(const PrefixFolder&) = delete;
    PrefixFolder& operator=(const PrefixFolder&) = delete;

    const fs::path& path() const { return path_; }
    std::string windowsPath() const { return "C:\\" + name_; }

private:
    std::string name_;
    fs::path path_;
};

}  // namespace e2e
