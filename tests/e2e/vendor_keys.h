#pragma once
// What the scenarios of runtimes under vendor keys share: registry keys
// written with Wine's reg.exe and removed again, the settings of a version
// range of one version, and what a run that found or did not find its
// runtime looks like. Each scenario registers versions that only its own
// settings accept (scenarios run at the same time in one prefix).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "launcher_run.h"
#include "standin_runtime.h"

namespace e2e {
namespace vendor_keys {

const char kDialogCaption[] = "JRE nicht gefunden";
const std::uint32_t kFailureExitCode = 4294967295u;  // -1 as the parent process sees it
const std::vector<std::string> kArguments = {"eins", "zwei Worte"};

inline Arch otherArch(Arch arch) { return arch == Arch::x86 ? Arch::x64 : Arch::x86; }

// A key tree written with Wine's reg.exe in one view, removed again when
// the object goes (also when the test fails).
class RegisteredKey {
public:
    struct Value {
        std::string key;  // below the removed key, "" for itself
        std::string name;
        std::string type;
        std::string data;
    };
    RegisteredKey(RegistryBits view, const std::string& key, const std::vector<Value>& values)
        : view_(view), key_(key) {
        runReg(view_, {"delete", key_, "/f"});  // left over from a run that was killed
        for (const Value& v : values) {
            ProcessResult added = addRegistryValue(
                view_, {v.key.empty() ? key_ : key_ + "\\" + v.key, "/v", v.name, "/t", v.type, "/d", v.data, "/f"});
            if (added.exitStatus != 0)
                error_ += "reg add " + key_ + " " + v.name + " failed with " + std::to_string(added.exitStatus) + ": " +
                          added.output;
        }
    }
    ~RegisteredKey() { runReg(view_, {"delete", key_, "/f"}); }
    RegisteredKey(const RegisteredKey&) = delete;
    RegisteredKey& operator=(const RegisteredKey&) = delete;
    const std::string& error() const { return error_; }

private:
    RegistryBits view_;
    std::string key_;
    std::string error_;
};

// Temurin's layout: <version>\hotspot\MSI with "Path", and a "JavaHome"
// that is a number there, not a folder.
inline RegisteredKey temurinKey(RegistryBits view, const std::string& hive, const std::string& version,
                         const std::string& home) {
    return RegisteredKey(view, hive + "\\SOFTWARE\\Eclipse Adoptium\\JDK\\" + version,
                         {{"hotspot\\MSI", "Path", "REG_SZ", home}, {"hotspot\\MSI", "JavaHome", "REG_DWORD", "1"}});
}

inline RegisteredKey microsoftKey(RegistryBits view, const std::string& version, const std::string& home) {
    return RegisteredKey(view, "HKLM\\SOFTWARE\\Microsoft\\JDK\\" + version,
                         {{"hotspot\\MSI", "Path", "REG_SZ", home}});
}

// The settings with a version range of one version, plus more lines.
inline void writeApplication(const AppFolder& app, const std::string& version, const std::string& lines) {
    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\nMinimum Version=" + version +
                      "\r\nMaximum Version=" + version + "\r\n" + lines + "\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    app.writeFile("app.jar", "");
}

inline void expectRanFrom(const LaunchResult& result, const fs::path& home) {
    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    StandinRecord record(home);
    ASSERT_TRUE(record.exists()) << "the runtime at " << home << " was never loaded\n" << result;
    EXPECT_EQ(record.mainCalls(), std::vector<std::vector<std::string>>{kArguments}) << record.text();
}

inline void expectDialogCancelled(const LaunchResult& result) {
    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].caption, kDialogCaption) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
}

inline std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A version only this scenario and arch accept.
inline std::string versionFor(const char* base, Arch arch) { return std::string(base) + (arch == Arch::x86 ? "1" : "2"); }

// Beside the application's folder, outside it.
inline fs::path outside(const AppFolder& app, const std::string& name) { return app.path().parent_path() / name; }

}  // namespace vendor_keys
}  // namespace e2e
