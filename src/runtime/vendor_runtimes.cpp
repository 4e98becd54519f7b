#include "runtime/vendor_runtimes.h"

namespace {
using K = RuntimeKind;
using P = RuntimeProvider;
const wchar_t kHotspotMsi[] = L"\\hotspot\\MSI";
const wchar_t kOpenj9Msi[] = L"\\openj9\\MSI";
const wchar_t kPath[] = L"Path";
const wchar_t kInstallationPath[] = L"InstallationPath";
// Constant data: no initialisation guard at run time.
const VendorRoot kVendorRoots[] = {
    {L"SOFTWARE\\Eclipse Adoptium\\JDK\\", kHotspotMsi, kPath, K::Jdk, P::Sun},
    {L"SOFTWARE\\Eclipse Adoptium\\JRE\\", kHotspotMsi, kPath, K::Jre, P::Sun},
    {L"SOFTWARE\\Eclipse Foundation\\JDK\\", kHotspotMsi, kPath, K::Jdk, P::Sun},
    {L"SOFTWARE\\Eclipse Foundation\\JRE\\", kHotspotMsi, kPath, K::Jre, P::Sun},
    {L"SOFTWARE\\AdoptOpenJDK\\JDK\\", kHotspotMsi, kPath, K::Jdk, P::Sun},
    {L"SOFTWARE\\AdoptOpenJDK\\JRE\\", kHotspotMsi, kPath, K::Jre, P::Sun},
    {L"SOFTWARE\\Microsoft\\JDK\\", kHotspotMsi, kPath, K::Jdk, P::Sun},
    {L"SOFTWARE\\Azul Systems\\Zulu\\", L"", kInstallationPath, K::Jdk, P::Sun},
    {L"SOFTWARE\\BellSoft\\Liberica\\", L"", kInstallationPath, K::Jdk, P::Sun},
    {L"SOFTWARE\\Semeru\\JDK\\", kOpenj9Msi, kPath, K::Jdk, P::Ibm},
    {L"SOFTWARE\\Semeru\\JRE\\", kOpenj9Msi, kPath, K::Jre, P::Ibm},
};
}  // namespace

VendorRoots vendorRoots() { return {kVendorRoots, kVendorRoots + sizeof kVendorRoots / sizeof kVendorRoots[0]}; }

// The search for "jre" is case-sensitive and can only turn a JDK root's subkey into a JRE, not the
// reverse.
RegistryRoot asRegistryRoot(const VendorRoot& root, const std::wstring& subkeyName) {
    // "zulu-21-jre", "jre-17": one parent key holds both kinds.
    bool jre = root.kind == K::Jre || subkeyName.find(L"jre") != std::wstring::npos;
    return {root.key, jre ? K::Jre : K::Jdk, root.provider, false, false};
}

bool parseReleaseVersion(const char* text, size_t size, JavaVersion& version) {
    static const char kKey[] = "JAVA_VERSION=";
    const size_t keyLength = sizeof kKey - 1;
    size_t start = 0;
    if (size >= 3 && std::char_traits<char>::compare(text, "\xEF\xBB\xBF", 3) == 0) start = 3;
    for (size_t line = start; line < size;) {
        size_t end = line;
        while (end < size && text[end] != '\n') ++end;
        // Only the key itself: JAVA_VERSION_DATE= is another line.
        if (end - line > keyLength && std::char_traits<char>::compare(text + line, kKey, keyLength) == 0) {
            // Digits, dots and the like only: a wide copy byte by byte is exact for them.
            std::wstring value(text + line + keyLength, text + end);
            if (!version.parse(value, 0)) return false;
            version = inClassicNumbering(version);
            return true;
        }
        line = end + 1;
    }
    return false;
}

JavaVersion inClassicNumbering(const JavaVersion& version) {
    if (version.parts[0] < 2 || version.parts[0] > 8) return version;
    JavaVersion classic;
    classic.parts[0] = 1;
    for (int i = 1; i < 4; ++i) classic.parts[i] = version.parts[i - 1];
    return classic;
}

NamedVersion parseVendorSubkeyName(const std::wstring& name, JavaVersion& version) {
    if (!version.parse(name, 0)) return NamedVersion::None;
    size_t runs = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        bool digit = name[i] >= L'0' && name[i] <= L'9';
        bool before = i > 0 && name[i - 1] >= L'0' && name[i - 1] <= L'9';
        if (digit && !before) ++runs;
    }
    version = inClassicNumbering(version);
    return runs == 1 ? NamedVersion::MajorOnly : NamedVersion::Full;
}

bool refinesMajorOnly(const JavaVersion& fromName, const JavaVersion& other) {
    // In classic numbering the major of Java 8 is the second part.
    int major = fromName.parts[0] == 1 ? 1 : 0;
    for (int i = 0; i <= major; ++i)
        if (other.parts[i] != fromName.parts[i]) return false;
    for (int i = major + 1; i < 4; ++i)
        if (other.parts[i] != 0) return true;
    return false;
}

// A range that holds both extremes holds everything between them. A minimum of 8 already fails the
// first test, even with no upper limit.
bool admitsUnknownVersion(const JavaVersion& minimum, const JavaVersion& maximum) {
    return isWithin(JavaVersion::all(JavaVersion::kNoLowerLimit), minimum, maximum) &&
           isWithin(JavaVersion::all(JavaVersion::kNoUpperLimit), minimum, maximum);
}
