#pragma once
// Copies of the stand-in Java runtime placed where a scenario wants a runtime
// to be found, what they recorded, and runtime keys in the prefix's registry.
#include <string>
#include <vector>

#include "launcher_run.h"
#include "standin_record.h"

namespace e2e {

// Copies build/<arch>/<folder> (standin-runtime, or standin-realistic-runtime;
// bin\java.dll, bin\client\jvm.dll, bin\server\jvm.dll, ...) to the folder,
// which becomes a runtime home whose record every launcher run checks for misuse.
void copyStandinRuntime(Arch arch, const fs::path& home, const char* folder = "standin-runtime");

// Writes <home>\standin.ini: section [Standin] with the given lines.
void writeStandinConfig(const fs::path& home, const std::string& lines);

// A registry view of the session's prefix (the arm64 prefix's for Arch::arm64).
enum class RegistryBits { b32, b64 };

// The registry view a launcher of the arch searches first.
inline RegistryBits ownRegistryView(Arch arch) { return arch == Arch::x86 ? RegistryBits::b32 : RegistryBits::b64; }
inline RegistryBits otherRegistryView(Arch arch) { return arch == Arch::x86 ? RegistryBits::b64 : RegistryBits::b32; }
// The prefix whose registry a launcher of the arch reads.
inline Arch registryPrefixOf(Arch arch) { return arch == Arch::arm64 ? Arch::arm64 : Arch::x64; }

// Wine's reg.exe with the arguments, in one view of the registry.
ProcessResult runReg(RegistryBits view, const std::vector<std::string>& arguments, Arch prefix = Arch::x64);
// "reg add" with the arguments, which end in "/f". Under load Wine now and
// then fails to run a program at all; an add can be repeated, so a failed
// one runs again, at most twice, and the test's output says so.
ProcessResult addRegistryValue(RegistryBits view, const std::vector<std::string>& arguments,
                               Arch prefix = Arch::x64);

// One installed runtime under HKEY_LOCAL_MACHINE: the key root + version
// with the value "JavaHome", written with Wine's reg.exe in one view and
// deleted again when the object goes (also when the test fails). The
// prefix is shared by scenarios that run at the same time, so each
// scenario registers a version that only its own settings accept.
class RegisteredRuntime {
public:
    RegisteredRuntime(RegistryBits view, const std::string& root, const std::string& version,
                      const std::string& javaHome)
        : RegisteredRuntime(Arch::x64, view, root, version, javaHome) {}
    RegisteredRuntime(Arch prefix, RegistryBits view, const std::string& root, const std::string& version,
                      const std::string& javaHome);
    ~RegisteredRuntime();
    RegisteredRuntime(const RegisteredRuntime&) = delete;
    RegisteredRuntime& operator=(const RegisteredRuntime&) = delete;

    // Empty when the key was written; otherwise what reg.exe said.
    const std::string& error() const { return error_; }

private:
    Arch prefix_;
    RegistryBits view_;
    std::string key_;
    std::string error_;
};

// Process exits and starts reported by the probe, in the order they happened.
struct ProbeEvent {
    std::string event;  // "exit" or "child"
    std::uint32_t pid = 0;
    std::uint64_t at = 0;    // milliseconds since the probe started the launcher
    std::uint32_t code = 0;  // exit code ("exit")
    std::uint32_t parent = 0;  // the process that started it ("child")
};
std::vector<ProbeEvent> processEvents(const LaunchResult& result);

}  // namespace e2e
