// Any bytes as the image the branding tool brands, the whole way: its
// resources read, a name and a version applied, the resource section
// rebuilt and the image put together again. Every step either refuses with
// a reason or succeeds; a rebuilt image reads back with exactly the
// resources it was given, and its headers stay inside it.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "brand/brand_choices.h"
#include "brand/image_edit.h"
#include "brand/little_endian.h"
#include "brand/pe_resources.h"
#include "fuzz_text.h"

namespace {

auto keyOf(const ImageResource& r) {
    return std::make_tuple(r.type.isName, r.type.id, r.type.name, r.name.isName, r.name.id, r.name.name, r.language);
}

void sortByKey(std::vector<ImageResource>& resources) {
    std::sort(resources.begin(), resources.end(),
              [](const ImageResource& a, const ImageResource& b) { return keyOf(a) < keyOf(b); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string image(reinterpret_cast<const char*>(data), size);
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error;
    if (!readImageResources(image, resources, place, error)) return 0;
    BrandChoices choices;
    choices.name = "Fuzz";
    choices.productVersion = "1.2.3.4";
    if (!applyBrandChoices(choices, resources, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string rebuilt;
    error.clear();
    if (!replaceImageResources(image, resources, rebuilt, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::vector<ImageResource> again;
    ResourceSectionPlace placeAgain;
    FUZZ_CHECK(readImageResources(rebuilt, again, placeAgain, error));
    FUZZ_CHECK(placeAgain.virtualAddress == place.virtualAddress);
    sortByKey(resources);
    sortByKey(again);
    FUZZ_CHECK(again.size() == resources.size());
    for (size_t i = 0; i < again.size(); ++i) {
        FUZZ_CHECK(keyOf(again[i]) == keyOf(resources[i]));
        FUZZ_CHECK(again[i].data == resources[i].data);
    }
    // The section table's entries point into the rebuilt file.
    size_t pe = readU32(rebuilt, 0x3C);
    size_t table = pe + 24 + readU16(rebuilt, pe + 20);
    size_t count = readU16(rebuilt, pe + 6);
    for (size_t i = 0; i < count; ++i) {
        std::uint64_t rawSize = readU32(rebuilt, table + 40 * i + 16), rawOffset = readU32(rebuilt, table + 40 * i + 20);
        FUZZ_CHECK(rawOffset + rawSize <= rebuilt.size());
    }
    return 0;
}
