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

// JAVA_VERSION="21.0.2" of a "release" file's text (a UTF-8 byte order mark
// before it is skipped); false without that line. Java 8 and older come out
// in the classic numbering, as everywhere else.
bool parseReleaseVersion(const char* text, size_t size, JavaVersion& version);

// Vendors number Java 8 and older the new way ("8.0.402.6", "zulu-8-jre",
// MajorVersion 8); the JavaSoft keys, the "release" file and every limit in
// the settings say 1.8.0.402. A version whose first number is 2 to 8 is
// turned into the classic form, so that both compare alike.
JavaVersion inClassicNumbering(const JavaVersion& version);

// What a vendor subkey's name tells of its runtime's version.
enum class NamedVersion {
    None,       // no digits: the version comes from elsewhere or stays unknown
    MajorOnly,  // "zulu-21", "jdk-17": better sources may give the rest
    Full,       // "21.0.2.13", "8.0.402.6"
};
NamedVersion parseVendorSubkeyName(const std::wstring& name, JavaVersion& version);

// Whether another source's version says more than a name that held only the
// major number: the same major, and more than the major alone. A source
// that names another major contradicts the key and is not taken.
bool refinesMajorOnly(const JavaVersion& fromName, const JavaVersion& other);

// A runtime whose version is unknown is taken only when the settings admit
// every version ("any" for both limits).
bool admitsUnknownVersion(const JavaVersion& minimum, const JavaVersion& maximum);
