/*
 * Decides which registry roots are searched and which runtime found there wins. The table gives
 * the search order, and isRootSearched() and isPreferredCandidate() test a root against the
 * settings. rank() then sorts the candidates best first, and choose() depends on that order, both
 * for ties within an entry and for its fallback.
 */
#include "runtime/runtime_candidates.h"

#include <utility>

namespace {
using K = RuntimeKind;
using P = RuntimeProvider;
// Constant data: no initialisation guard at run time.
const RegistryRoot kRegistryRoots[] = {
    {L"Software\\JavaSoft\\JDK\\", K::Jdk, P::Sun, false, false},
    {L"Software\\JavaSoft\\JRE\\", K::Jre, P::Sun, false, false},
    {L"Software\\JavaSoft\\Java Development Kit\\", K::Jdk, P::Sun, true, false},
    {L"Software\\JavaSoft\\Java Runtime Environment\\", K::Jre, P::Sun, false, true},
    {L"Software\\JRockit\\Java Runtime Environment\\", K::Jre, P::Jrockit, false, false},
    {L"Software\\JRockit\\Java Development Kit\\", K::Jdk, P::Jrockit, true, false},
    {L"Software\\IBM\\Java2 Runtime Environment\\", K::Jre, P::Ibm, false, false},
};
}  // namespace

RegistryRoots registryRoots() { return {kRegistryRoots, kRegistryRoots + sizeof(kRegistryRoots) / sizeof(kRegistryRoots[0])}; }

namespace {
// A preferred provider counts as allowed even when its allowed flag is off.
bool providerAllowed(RuntimeProvider provider, const SearchPreferences& p) {
    switch (provider) {
        case RuntimeProvider::Sun: return p.sunAllowed || p.sunPreferred;
        case RuntimeProvider::Jrockit: return p.jrockitAllowed || p.jrockitPreferred;
        case RuntimeProvider::Ibm: return p.ibmAllowed || p.ibmPreferred;
    }
    return false;
}

bool providerPreferred(RuntimeProvider provider, const SearchPreferences& p) {
    switch (provider) {
        case RuntimeProvider::Sun: return p.sunPreferred;
        case RuntimeProvider::Jrockit: return p.jrockitPreferred;
        case RuntimeProvider::Ibm: return p.ibmPreferred;
    }
    return false;
}

bool kindPreferred(RuntimeKind kind, const SearchPreferences& p) {
    return kind == RuntimeKind::Jdk ? p.jdkPreferred : p.jrePreferred;
}
}  // namespace

// In favour mode both kinds are searched and preference only affects the ranking. Otherwise a kind
// that is not preferred is left out.
bool isRootSearched(const RegistryRoot& root, const SearchPreferences& preferences) {
    return (preferences.favorMode || kindPreferred(root.kind, preferences)) &&
           providerAllowed(root.provider, preferences);
}

bool isPreferredCandidate(const RegistryRoot& root, const SearchPreferences& preferences) {
    return kindPreferred(root.kind, preferences) && providerPreferred(root.provider, preferences);
}

// Only type 2 on a root with the flag changes, to 0. Other types pass through.
int jvmTypeForRoot(const RegistryRoot& root, int jvmType) {
    return (root.favorServerMeansDefault && jvmType == 2) ? 0 : jvmType;
}

namespace {
// Preference comes first, then a server VM if type 2 is asked for, then the higher version. In
// favour mode a preferred 1.8 thus precedes an 11 that is not preferred. The result must be false
// for equal candidates, or rank() would swap them.
bool ranksBefore(const RuntimeCandidate& a, const RuntimeCandidate& b, const SearchPreferences& preferences) {
    if (preferences.favorMode && a.preferred != b.preferred) return a.preferred;
    if (preferences.jvmType == 2 && a.hasServerVm != b.hasServerVm) return a.hasServerVm;
    return compare(a.version, b.version) > 0;
}
}  // namespace

// An insertion sort: stable, and for the handful of installed runtimes far
// smaller in the image than std::stable_sort with its merge buffers.
void rank(std::vector<RuntimeCandidate>& candidates, const SearchPreferences& preferences) {
    // The candidates before i are already in order, and the inner loop moves the next one forward
    // to its place.
    for (size_t i = 1; i < candidates.size(); ++i) {
        size_t j = i;
        // Only a strictly better candidate moves ahead, so equal ones keep their order.
        while (j > 0 && ranksBefore(candidates[j], candidates[j - 1], preferences)) {
            std::swap(candidates[j], candidates[j - 1]);
            --j;
        }
    }
}

size_t choose(const std::vector<RuntimeCandidate>& ranked, const std::vector<std::wstring>& preferredVersions) {
    for (const std::wstring& entry : preferredVersions)
        for (size_t i = 0; i < ranked.size(); ++i)
            if (matchesPreferred(ranked[i].version, entry)) return i;
    return 0;
}
