// Any bytes as the image the branding tool is given: the reader never reads
// past them, says why it refuses, and every resource it keeps is bytes of
// the image.
#include <string>
#include <vector>

#include "brand/pe_resources.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string image(reinterpret_cast<const char*>(data), size);
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error;
    if (!readImageResources(image, resources, place, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(resources.empty());
        return 0;
    }
    FUZZ_CHECK(size >= 64 && data[0] == 'M' && data[1] == 'Z');
    for (const ImageResource& resource : resources) {
        FUZZ_CHECK(resource.data.size() <= size);
        FUZZ_CHECK(resource.data.empty() || image.find(resource.data) != std::string::npos);
    }
    FUZZ_CHECK(resources.empty() || place.virtualAddress != 0 || place.size != 0);
    return 0;
}
