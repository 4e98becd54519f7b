#pragma once
// Installed runtimes found in the registry: which keys are searched under
// which settings, and how the candidates are ranked and one is chosen.
#include <string>
#include <vector>

#include "runtime/java_version.h"

enum class RuntimeKind { Jdk, Jre };
enum class RuntimeProvider { Sun, Jrockit, Ibm };

struct RegistryRoot {
    const wchar_t* key;  // under HKEY_LOCAL_MACHINE, ends in a backslash
    RuntimeKind kind;
    RuntimeProvider provider;
    bool homeInJreFolder;          // the runtime lives in the "jre\" subfolder
    bool favorServerMeansDefault;  // "favor_server" looks the VM up as the default type
};

// Root keys in search order.
struct RegistryRoots {
    const RegistryRoot* first;
    const RegistryRoot* last;
    const RegistryRoot* begin() const { return first; }
    const RegistryRoot* end() const { return last; }
    size_t size() const { return static_cast<size_t>(last - first); }
    const RegistryRoot& operator[](size_t i) const { return first[i]; }
};
RegistryRoots registryRoots();

// The settings that steer the search.
struct SearchPreferences {
    bool favorMode = true;
    bool jdkPreferred = false;
    bool jrePreferred = false;
    bool sunAllowed = true, sunPreferred = true;
    bool jrockitAllowed = false, jrockitPreferred = false;
    bool ibmAllowed = false, ibmPreferred = false;
    int jvmType = 0;
};

bool isRootSearched(const RegistryRoot& root, const SearchPreferences& preferences);
bool isPreferredCandidate(const RegistryRoot& root, const SearchPreferences& preferences);
// The "JVM Type" with which a root's runtimes are looked up.
int jvmTypeForRoot(const RegistryRoot& root, int jvmType);

struct RuntimeCandidate {
    JavaVersion version;
    std::wstring home;  // ends in a backslash
    bool hasServerVm = false;
    bool preferred = false;
};

// Stable: equal candidates keep their discovery order.
void rank(std::vector<RuntimeCandidate>& candidates, const SearchPreferences& preferences);
// Index of the chosen candidate among the ranked ones; candidates must not be empty.
size_t choose(const std::vector<RuntimeCandidate>& ranked, const std::vector<std::wstring>& preferredVersions);
