#include "runtime/runtime_locator.h"

#include <windows.h>

#include "launcher/launcher.h"
#include "platform/environment_variable.h"
#include "platform/owned_handle.h"
#include "platform/trace.h"
#include "runtime/candidate_trace.h"
#include "runtime/registry_text.h"
#include "runtime/runtime_folder.h"

namespace {

// The view is relative to the launcher, the registry flag is absolute. In a 32-bit launcher
// kOwnViewIs64Bit is false, so Own gives (true == false), the 32-bit key, and Other gives (false
// == false), the 64-bit key.
REGSAM accessFor(RegistryView view) {
    bool wants64 = (view == RegistryView::Own) == kOwnViewIs64Bit;
    return KEY_READ | (wants64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
}

std::vector<std::wstring> subkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // The call replaces the length with that of the name it found, so it is set afresh each
        // round; otherwise a longer name after a short one would fail and end the list early. Key
        // names have at most 255 characters, which leaves room for the terminator.
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(std::wstring(name, length));  // shares the moving insert
    }
    return names;
}

// MajorVersion, MinorVersion and PatchVersion as numbers; false without the first.
bool readVersionValues(HKEY key, JavaVersion& version) {
    static const wchar_t* const kNames[] = {L"MajorVersion", L"MinorVersion", L"PatchVersion"};
    for (int i = 0; i < 3; ++i) {
        DWORD type = 0, value = 0, size = sizeof value;
        if (RegQueryValueExW(key, kNames[i], nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || value > 0x7FFFFFFF) {
            if (i == 0) return false;
            value = 0;
        }
        version.parts[i] = static_cast<int32_t>(value);
    }
    version.parts[3] = 0;
    version = inClassicNumbering(version);
    return true;
}

// The subkey's name when it gives the whole version; the number values and
// then the "release" file when the name held only the major number and they
// say more; the name's number when nothing better is there.
bool vendorVersion(HKEY key, const std::wstring& name, const std::wstring& home, JavaVersion& version) {
    JavaVersion fromName;
    NamedVersion named = parseVendorSubkeyName(name, fromName);
    if (named == NamedVersion::Full) {
        version = fromName;
        return true;
    }
    JavaVersion other;
    bool fromValues = readVersionValues(key, other);
    if (named == NamedVersion::None && fromValues) {
        version = other;
        return true;
    }
    if (named == NamedVersion::MajorOnly && fromValues && refinesMajorOnly(fromName, other)) {
        version = other;
        return true;
    }
    bool fromRelease = readReleaseVersion(home, other);
    if (fromRelease && (named == NamedVersion::None || refinesMajorOnly(fromName, other))) {
        version = other;
        return true;
    }
    version = fromName;
    return named != NamedVersion::None;
}

const wchar_t kOtherMachine[] = L"other machine type";
const wchar_t kOutsideLimits[] = L"version outside the limits";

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

const wchar_t* RuntimeLocator::machineVerdict(const std::wstring& library) const {
    return forArm64Companion_ ? notArm64Verdict(library) : foreignMachineVerdict(library);
}

bool RuntimeLocator::search(RegistryView view, std::wstring& home, JavaVersion& version) {
    if (forArm64Companion_ ? (view == RegistryView::Own) != kOwnViewIs64Bit
                           : view == RegistryView::Other && launcher_.pairProduct.empty())
        return false;

    SearchPreferences p = preferences();
    std::vector<RuntimeCandidate> candidates;
    for (const RegistryRoot& root : registryRoots())
        if (isRootSearched(root, p)) scanRoot(root, view, candidates);
    if (launcher_.vendorRegistry) scanVendorRoots(view, candidates);
    if (candidates.empty()) return false;

    rank(candidates, p);
    const RuntimeCandidate& chosen = candidates[choose(candidates, launcher_.preferredVersions)];
    if (isTracing()) trace({L"chosen by rank: ", chosen.home.c_str()});
    home = chosen.home;
    version = chosen.version;
    if (view == RegistryView::Other && !forArm64Companion_) launcher_.pairProductNeeded = true;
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
        const wchar_t* verdict = kOutsideLimits;
        if (isWithin(candidate.version, launcher_.minimumVersion, launcher_.maximumVersion)) {
            verdict = L"no JavaHome or VM library";
            if (readCandidate(root, name, view, candidate.home, candidate.hasServerVm)) {
                // The view tells x86 from x64, but on Windows on ARM the
                // 64-bit view names ARM64 runtimes too.
                verdict = machineVerdict(selectVmLibrary(candidate.home, jvmTypeForRoot(root, launcher_.jvmType)));
                if (verdict == nullptr) {
                    candidate.preferred = isPreferredCandidate(root, p);
                    candidates.push_back(candidate);
                }
            }
        }
        if (isTracing()) traceCandidate(L"HKLM\\", root.key + name, candidate.home, &candidate.version, verdict);
    }
}

void RuntimeLocator::scanVendorRoots(RegistryView view, std::vector<RuntimeCandidate>& candidates) {
    SearchPreferences p = preferences();
    // Vendor installers can also install for one user, so the user's hive is read after the
    // machine's.
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (const VendorRoot& root : vendorRoots()) {
            RegistryKey key;
            if (RegOpenKeyExW(hive, root.key, 0, accessFor(view), key.receive()) != ERROR_SUCCESS) continue;
            for (const std::wstring& name : subkeyNames(key.get())) {
                // The kind can depend on the subkey's name, so whether the settings admit it is
                // decided for each subkey, not once for the root.
                RegistryRoot asRoot = asRegistryRoot(root, name);
                if (!isRootSearched(asRoot, p)) continue;
                RuntimeCandidate candidate;
                if (!readVendorCandidate(hive, root, name, view, candidate)) continue;
                candidate.preferred = isPreferredCandidate(asRoot, p);
                candidates.push_back(candidate);
            }
        }
    }
}

bool RuntimeLocator::readVendorCandidate(HKEY hive, const VendorRoot& root, const std::wstring& name,
                                         RegistryView view, RuntimeCandidate& candidate) {
    std::wstring path = root.key + name + root.below;
    RegistryKey key;
    std::wstring home;
    const wchar_t* verdict = L"no home value";
    bool known = false;
    if (RegOpenKeyExW(hive, path.c_str(), 0, accessFor(view), key.receive()) == ERROR_SUCCESS &&
        readRegistryText(key.get(), root.homeValue, home) && !home.empty()) {
        if (home.back() != L'\\') home += L'\\';
        known = vendorVersion(key.get(), name, home, candidate.version);
        verdict = refusal(home, known, candidate.version, view, candidate.hasServerVm);
    }
    if (isTracing())
        traceCandidate(hive == HKEY_CURRENT_USER ? L"HKCU\\" : L"HKLM\\", path, home, known ? &candidate.version : nullptr,
                       verdict);
    candidate.home = home;
    return verdict == nullptr;
}

const wchar_t* RuntimeLocator::refusal(const std::wstring& home, bool versionKnown, const JavaVersion& version,
                                       RegistryView view, bool& hasServerVm) {
    const JavaVersion& minimum = launcher_.minimumVersion;
    const JavaVersion& maximum = launcher_.maximumVersion;
    if (versionKnown ? !isWithin(version, minimum, maximum) : !admitsUnknownVersion(minimum, maximum))
        return versionKnown ? kOutsideLimits : L"version unknown, limits set";
    // Keys stay behind when a runtime is uninstalled.
    if (!hasJavaDll(home)) return L"no bin\\java.dll";
    std::wstring library = selectVmLibrary(home, launcher_.jvmType, &hasServerVm);
    if (library.empty()) return L"no VM library of the JVM Type";
    if (const wchar_t* foreign = machineVerdict(library)) return foreign;
    if (forArm64Companion_) return nullptr;
    // HKEY_CURRENT_USER\Software is one key for both views: the view alone
    // does not tell a runtime's machine type.
    unsigned short machine;
    if (imageMachineOf(library, machine) && (machine == kOwnMachine) != (view == RegistryView::Own))
        return kOtherMachine;
    return nullptr;
}

bool RuntimeLocator::searchJavaHome(std::wstring& home, JavaVersion& version) {
    std::wstring folder;
    if (!launcher_.useJavaHome || !variableValue(L"JAVA_HOME", folder) || folder.empty()) return false;
    if (folder.back() != L'\\') folder += L'\\';
    JavaVersion found;
    bool known = readReleaseVersion(folder, found);
    bool server = false;
    // JAVA_HOME belongs to no registry view; judged as Own, a runtime of the other type comes back
    // as kOtherMachine.
    const wchar_t* verdict = refusal(folder, known, found, RegistryView::Own, server);
    // Comparing addresses is enough, since refusal returns this very array. As the machine check
    // is its last, this verdict also means that the other checks were passed.
    bool other = verdict == kOtherMachine && !launcher_.pairProduct.empty();
    if (other) verdict = nullptr;
    if (isTracing()) traceCandidate(L"JAVA_HOME", std::wstring(), folder, known ? &found : nullptr, verdict);
    if (verdict != nullptr) return false;
    // Written only for an accepted folder, and also to false, which clears a mark left by an
    // earlier search.
    launcher_.pairProductNeeded = other;
    home = folder;
    version = found;
    return true;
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
    // Such a root names the JDK's folder and the runtime lies below it: C:\jdk becomes
    // C:\jdk\jre\.
    if (root.homeInJreFolder) javaHome += L"jre\\";

    bool server = false;
    // The outputs are set only after this check, so a refused key leaves the caller's values
    // alone.
    if (selectVmLibrary(javaHome, jvmTypeForRoot(root, launcher_.jvmType), &server).empty()) return false;
    home = javaHome;
    hasServerVm = server;
    return true;
}
