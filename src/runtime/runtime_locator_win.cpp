#include "runtime/runtime_locator.h"

#include <windows.h>

#include "launcher/launcher.h"
#include "platform/owned_handle.h"
#include "runtime/registry_text.h"
#include "runtime/runtime_folder.h"

namespace {

REGSAM accessFor(RegistryView view) {
    bool wants64 = (view == RegistryView::Own) == kOwnViewIs64Bit;
    return KEY_READ | (wants64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
}

std::vector<std::wstring> subkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(std::wstring(name, length));  // shares the moving insert
    }
    return names;
}

}  // namespace

SearchPreferences RuntimeLocator::preferences() const {
    SearchPreferences p;
    p.favorMode = launcher_.favorMode;
    p.jdkPreferred = launcher_.jdkPreferred;
    p.jrePreferred = launcher_.jrePreferred;
    p.sunAllowed = launcher_.sunAllowed;
    p.sunPreferred = launcher_.sunPreferred;
    p.jrockitAllowed = launcher_.jrockitAllowed;
    p.jrockitPreferred = launcher_.jrockitPreferred;
    p.ibmAllowed = launcher_.ibmAllowed;
    p.ibmPreferred = launcher_.ibmPreferred;
    p.jvmType = launcher_.jvmType;
    return p;
}

bool RuntimeLocator::search(RegistryView view, std::wstring& home, JavaVersion& version) {
    if (view == RegistryView::Other && launcher_.pairProduct.empty()) return false;

    SearchPreferences p = preferences();
    std::vector<RuntimeCandidate> candidates;
    for (const RegistryRoot& root : registryRoots())
        if (isRootSearched(root, p)) scanRoot(root, view, candidates);
    if (candidates.empty()) return false;

    rank(candidates, p);
    const RuntimeCandidate& chosen = candidates[choose(candidates, launcher_.preferredVersions)];
    home = chosen.home;
    version = chosen.version;
    if (view == RegistryView::Other) launcher_.pairProductNeeded = true;
    return true;
}

void RuntimeLocator::scanRoot(const RegistryRoot& root, RegistryView view,
                              std::vector<RuntimeCandidate>& candidates) {
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, root.key, 0, accessFor(view), key.receive()) != ERROR_SUCCESS) return;
    SearchPreferences p = preferences();
    for (const std::wstring& name : subkeyNames(key.get())) {
        RuntimeCandidate candidate;
        candidate.version.parse(name, 0);
        if (!isWithin(candidate.version, launcher_.minimumVersion, launcher_.maximumVersion)) continue;
        if (!readCandidate(root, name, view, candidate.home, candidate.hasServerVm)) continue;
        candidate.preferred = isPreferredCandidate(root, p);
        candidates.push_back(candidate);
    }
}

bool RuntimeLocator::readCandidate(const RegistryRoot& root, const std::wstring& name, RegistryView view,
                                   std::wstring& home, bool& hasServerVm) {
    RegistryKey key;
    std::wstring path = std::wstring(root.key) + name;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, accessFor(view), key.receive()) != ERROR_SUCCESS)
        return false;
    std::wstring javaHome;
    if (!readRegistryText(key.get(), L"JavaHome", javaHome) || javaHome.empty()) return false;
    if (javaHome.back() != L'\\') javaHome += L'\\';
    if (root.homeInJreFolder) javaHome += L"jre\\";

    bool server = false;
    if (selectVmLibrary(javaHome, jvmTypeForRoot(root, launcher_.jvmType), &server).empty()) return false;
    home = javaHome;
    hasServerVm = server;
    return true;
}
