#pragma once
// Finds an installed Java runtime through the registry keys that runtime
// installers write, in the launcher's own registry view or the other one.
#include <windows.h>

#include <string>
#include <vector>

#include "runtime/own_platform.h"
#include "runtime/runtime_candidates.h"
#include "runtime/vendor_runtimes.h"

class Launcher;

class RuntimeLocator {
public:
    // forArm64Companion: only ARM64 runtimes count, which the "Pair Product
    // ARM64" companion runs; they are registered in the 64-bit view alone.
    explicit RuntimeLocator(Launcher& launcher, bool forArm64Companion = false)
        : launcher_(launcher), forArm64Companion_(forArm64Companion) {}

    // Found: home (ending in a backslash) and version are set; the other
    // view is searched only for a companion launcher, and a runtime found
    // there marks that the companion must run the application.
    bool search(RegistryView view, std::wstring& home, JavaVersion& version);
    // The folder that JAVA_HOME names, checked like a vendor key's runtime;
    // one of the other machine type marks the companion as needed.
    bool searchJavaHome(std::wstring& home, JavaVersion& version);

private:
    void scanRoot(const RegistryRoot& root, RegistryView view, std::vector<RuntimeCandidate>& candidates);
    void scanVendorRoots(RegistryView view, std::vector<RuntimeCandidate>& candidates);
    bool readVendorCandidate(HKEY hive, const VendorRoot& root, const std::wstring& name, RegistryView view,
                             RuntimeCandidate& candidate);
    // Why a runtime folder found outside the JavaSoft keys is passed over;
    // null when it is usable.
    const wchar_t* refusal(const std::wstring& home, bool versionKnown, const JavaVersion& version,
                           RegistryView view, bool& hasServerVm);
    bool readCandidate(const RegistryRoot& root, const std::wstring& name, RegistryView view,
                       std::wstring& home, bool& hasServerVm);
    SearchPreferences preferences() const;
    const wchar_t* machineVerdict(const std::wstring& library) const;

    Launcher& launcher_;
    bool forArm64Companion_;
};
