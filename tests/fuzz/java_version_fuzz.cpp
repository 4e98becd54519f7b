// Any text parses into a version that prints, compares and matches itself.
#include <string>

#include "fuzz_text.h"
#include "runtime/java_version.h"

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
    return 0;
}
