#pragma once
// Runtimes whose installers write only keys of their own (Temurin and its
// older names, Microsoft, Zulu, Liberica, Semeru), and the places their
// versions are read from: the subkey name, number values, the home's
// "release" file.
#include <cstddef>
#include <string>

#include "runtime/java_version.h"
#include "runtime/runtime_candidates.h"

struct VendorRoot {
    const wchar_t* key;        // under SOFTWARE, ends in a backslash; a version subkey follows
    const wchar_t* below;      // from the version subkey down to the key with the home, or empty
    const wchar_t* homeValue;  // "Path" or "InstallationPath"
    RuntimeKind kind;          // a subkey named "...jre..." is a JRE whatever the root says
    RuntimeProvider provider;
};

struct VendorRoots {
    const VendorRoot* first;
    const VendorRoot* last;
    const VendorRoot* begin() const { return first; }
    const VendorRoot* end() const { return last; }
};
VendorRoots vendorRoots();

// The search conditions and preference of the JavaSoft roots, for a vendor
// root's runtime of the given kind.
RegistryRoot asRegistryRoot(const VendorRoot& root, const std::wstring& subkeyName);

// JAVA_VERSION="21.0.2" of a "release" file's text; false without that line.
bool parseReleaseVersion(const char* text, size_t size, JavaVersion& version);

// A runtime whose version is unknown is taken only when the settings admit
// every version ("any" for both limits).
bool admitsUnknownVersion(const JavaVersion& minimum, const JavaVersion& maximum);
