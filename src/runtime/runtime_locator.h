#pragma once
// Finds an installed Java runtime through the registry keys that runtime
// installers write, in the launcher's own registry view or the other one.
#include <string>
#include <vector>

#include "runtime/own_platform.h"
#include "runtime/runtime_candidates.h"

class Launcher;

class RuntimeLocator {
public:
    explicit RuntimeLocator(Launcher& launcher) : launcher_(launcher) {}

    // Found: home (ending in a backslash) and version are set; the other
    // view is searched only for a companion launcher, and a runtime found
    // there marks that the companion must run the application.
    bool search(RegistryView view, std::wstring& home, JavaVersion& version);

private:
    void scanRoot(const RegistryRoot& root, RegistryView view, std::vector<RuntimeCandidate>& candidates);
    bool readCandidate(const RegistryRoot& root, const std::wstring& name, RegistryView view,
                       std::wstring& home, bool& hasServerVm);
    SearchPreferences preferences() const;

    Launcher& launcher_;
};
