#pragma once
// The resources of a finished Windows image, read from its bytes: the
// branding tool keeps every resource it is not told to replace, so it must
// read them all, from any image it is given, without trusting a single
// offset or count in it. No Windows header: it runs on any build machine.
#include <cstdint>
#include <string>
#include <vector>

// A resource type or name: a 16-bit id, or a name (UTF-16, as stored).
struct ResourceKey {
    bool isName = false;
    std::uint16_t id = 0;
    std::u16string name;

    bool operator==(const ResourceKey& other) const {
        return isName == other.isName && (isName ? name == other.name : id == other.id);
    }
};

struct ImageResource {
    ResourceKey type;
    ResourceKey name;
    std::uint16_t language = 0;
    std::uint32_t codePage = 0;
    std::string data;  // the bytes, copied out of the image
};

// Where the headers put the resource section, for the writer that replaces it.
struct ResourceSectionPlace {
    std::uint32_t virtualAddress = 0;  // of the resource directory (data directory 2)
    std::uint32_t size = 0;
    bool is64Bit = false;
};

// Every resource of the image, in the directory's order (types, then names,
// then languages). False with `error` saying why when the bytes are not a
// PE image, or when its resource directory is damaged: an entry or a name
// or data outside the image, a subdirectory that repeats an enclosing one,
// more levels than three. An image without resources gives true and none.
bool readImageResources(const std::string& image, std::vector<ImageResource>& resources,
                        ResourceSectionPlace& place, std::string& error);
