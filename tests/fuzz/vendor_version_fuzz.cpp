// Any bytes as a runtime's "release" file, and as a vendor subkey name: the
// version comes out in classic numbering (no first part from 2 to 8), a name
// with one number gives only a major, and no reader goes past the bytes.
#include <string>

#include "fuzz_text.h"
#include "runtime/vendor_runtimes.h"

namespace {
void checkClassic(const JavaVersion& version) {
    FUZZ_CHECK(version.parts[0] < 2 || version.parts[0] > 8);
    for (int32_t part : version.parts) FUZZ_CHECK(part >= 0);
    FUZZ_CHECK(inClassicNumbering(version) == version);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JavaVersion release;
    if (parseReleaseVersion(reinterpret_cast<const char*>(data), size, release)) checkClassic(release);

    JavaVersion named;
    NamedVersion kind = parseVendorSubkeyName(wideTextOf(data, size), named);
    if (kind == NamedVersion::None) {
        FUZZ_CHECK(named == JavaVersion::all(0));
        return 0;
    }
    checkClassic(named);
    if (kind == NamedVersion::MajorOnly) {
        // 1.<n> for Java 8 and older, <n> otherwise; nothing after it.
        int major = named.parts[0] == 1 ? 1 : 0;
        for (int i = major + 1; i < 4; ++i) FUZZ_CHECK(named.parts[i] == 0);
        FUZZ_CHECK(!refinesMajorOnly(named, named));
        if (release.parts[0] != 0 && refinesMajorOnly(named, release)) {
            for (int i = 0; i <= major; ++i) FUZZ_CHECK(release.parts[i] == named.parts[i]);
        }
    }
    return 0;
}
