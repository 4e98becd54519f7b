// Any text parses into a version that prints, compares and matches itself;
// the same bytes as a "release" file or a vendor subkey name read safely.
#include <string>

#include "fuzz_text.h"
#include "runtime/java_version.h"
#include "runtime/vendor_runtimes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text = wideTextOf(data, size);
    for (int32_t fill : {JavaVersion::kNoLowerLimit, JavaVersion::kNoUpperLimit}) {
        JavaVersion version;
        bool ok = version.parse(text, fill);
        for (int32_t part : version.parts) {
            FUZZ_CHECK(part >= 0);
            if (!ok) FUZZ_CHECK(part == 0);
        }
        FUZZ_CHECK(compare(version, version) == 0);
        FUZZ_CHECK(isWithin(version, version, version));
        FUZZ_CHECK(isWithin(version, JavaVersion::all(0), JavaVersion::all(2147483647)));

        std::wstring printed = version.toString();
        FUZZ_CHECK(!printed.empty());
        bool anyNoLimit = false;
        for (int32_t part : version.parts) anyNoLimit |= part == JavaVersion::kNoUpperLimit;
        if (!anyNoLimit) {
            JavaVersion back;
            back.parse(printed, 0);
            FUZZ_CHECK(back == version);
        }
        if (fill == 0) FUZZ_CHECK(matchesPreferred(version, text));
        RequirementPhrase phrase = requirementPhraseOf(version, version);
        FUZZ_CHECK(phrase.stringId >= 217 && phrase.stringId <= 221 && phrase.arguments.size() <= 2);
    }

    // As a runtime's "release" file: a version is found only with its line,
    // and a found one is never negative.
    JavaVersion released = JavaVersion::all(9);
    bool found = parseReleaseVersion(reinterpret_cast<const char*>(data), size, released);
    if (!found) FUZZ_CHECK(released == JavaVersion::all(9) || released == JavaVersion::all(0));
    for (int32_t part : released.parts) FUZZ_CHECK(part >= 0);

    // As a vendor subkey name ("zulu-21-jre", "jdk-17", "21.0.2.13"): its
    // kind is a JRE exactly when the name says so, under a JDK root.
    for (const VendorRoot& root : vendorRoots()) {
        RegistryRoot asRoot = asRegistryRoot(root, text);
        FUZZ_CHECK(asRoot.provider == root.provider && !asRoot.homeInJreFolder);
        bool saysJre = text.find(L"jre") != std::wstring::npos;
        FUZZ_CHECK((asRoot.kind == RuntimeKind::Jre) == (root.kind == RuntimeKind::Jre || saysJre));
    }
    return 0;
}
