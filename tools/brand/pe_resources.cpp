#include "brand/pe_resources.h"

namespace {

bool refuse(std::string& error, const char* why) {
    error = why;
    return false;
}

constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr std::uint32_t kNameFlag = 0x80000000u;
// More entries than any image holds: a count beyond this is damage.
constexpr std::uint32_t kMostEntriesPerDirectory = 65536;

class Bytes {
public:
    explicit Bytes(const std::string& bytes) : bytes_(bytes) {}
    bool has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::uint32_t u16(std::uint64_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t u32(std::uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
    const std::string& text() const { return bytes_; }

private:
    std::uint32_t byte(std::uint64_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    const std::string& bytes_;
};

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

class ResourceReader {
public:
    ResourceReader(const Bytes& bytes, std::vector<Section> sections, std::uint32_t rootRva, std::uint32_t size)
        : bytes_(bytes), sections_(std::move(sections)), rootRva_(rootRva), size_(size) {}

    bool read(std::vector<ImageResource>& out, std::string& error) {
        std::uint64_t root = 0;
        if (!fileOffset(rootRva_, 16, root)) return refuse(error, "the resource directory lies outside the image");
        ImageResource current;
        return walk(0, 0, current, out, error);
    }

private:
    // The file offset of `length` bytes at an address, inside one section's raw data.
    bool fileOffset(std::uint64_t rva, std::uint64_t length, std::uint64_t& offset) const {
        for (const Section& s : sections_) {
            std::uint64_t extent = s.rawSize < s.virtualSize || s.virtualSize == 0 ? s.rawSize : s.virtualSize;
            if (rva < s.virtualAddress || rva - s.virtualAddress > extent || length > extent - (rva - s.virtualAddress))
                continue;
            offset = s.rawOffset + (rva - s.virtualAddress);
            return bytes_.has(offset, length);
        }
        return false;
    }

    // Offsets inside the tree are relative to its start and must stay in it.
    bool treeOffset(std::uint32_t relative, std::uint64_t length, std::uint64_t& offset) const {
        if (relative > size_ || length > size_ - relative) return false;
        return fileOffset(static_cast<std::uint64_t>(rootRva_) + relative, length, offset);
    }

    bool key(std::uint32_t field, ResourceKey& out, std::string& error) {
        out = ResourceKey();
        if (!(field & kNameFlag)) {
            if (field > 0xFFFF) return refuse(error, "a resource id is larger than 65535");
            out.id = static_cast<std::uint16_t>(field);
            return true;
        }
        std::uint64_t at = 0;
        std::uint32_t relative = field & ~kNameFlag;
        if (!treeOffset(relative, 2, at)) return refuse(error, "a resource name lies outside the resource directory");
        std::uint32_t length = bytes_.u16(at);
        std::uint64_t text = 0;
        if (!treeOffset(relative + 2, std::uint64_t(length) * 2, text))
            return refuse(error, "a resource name lies outside the resource directory");
        out.isName = true;
        for (std::uint32_t i = 0; i < length; ++i) out.name += static_cast<char16_t>(bytes_.u16(text + 2 * i));
        return true;
    }

    bool walk(std::uint32_t relative, int level, ImageResource& current, std::vector<ImageResource>& out,
              std::string& error) {
        std::uint64_t at = 0;
        if (!treeOffset(relative, 16, at)) return refuse(error, "a resource directory lies outside the section");
        for (std::uint32_t seen : path_)
            if (seen == relative) return refuse(error, "a resource directory contains itself");
        std::uint32_t count = bytes_.u16(at + 12) + bytes_.u16(at + 14);
        if (count > kMostEntriesPerDirectory) return refuse(error, "a resource directory has too many entries");
        std::uint64_t entries = 0;
        if (!treeOffset(relative + 16, std::uint64_t(count) * 8, entries))
            return refuse(error, "resource directory entries lie outside the section");
        path_.push_back(relative);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t nameField = bytes_.u32(entries + 8 * i);
            std::uint32_t target = bytes_.u32(entries + 8 * i + 4);
            bool subdirectory = (target & kSubdirectoryFlag) != 0;
            if (level < 2) {
                if (!subdirectory) return refuse(error, "a resource type or name leads to data instead of a directory");
                if (!key(nameField, level == 0 ? current.type : current.name, error)) return false;
                if (!walk(target & ~kSubdirectoryFlag, level + 1, current, out, error)) return false;
                continue;
            }
            if (subdirectory) return refuse(error, "the resource directory has more than three levels");
            ResourceKey language;
            if (!key(nameField, language, error)) return false;
            if (language.isName) return refuse(error, "a resource language is a name");
            std::uint64_t entry = 0;
            if (!treeOffset(target, 16, entry)) return refuse(error, "a resource data entry lies outside the section");
            std::uint32_t dataRva = bytes_.u32(entry), dataSize = bytes_.u32(entry + 4);
            std::uint64_t data = 0;
            if (!fileOffset(dataRva, dataSize, data)) return refuse(error, "resource data lies outside the image");
            ImageResource resource = current;
            resource.language = language.id;
            resource.codePage = bytes_.u32(entry + 8);
            resource.data = bytes_.text().substr(data, dataSize);
            out.push_back(std::move(resource));
        }
        path_.pop_back();
        return true;
    }

    const Bytes& bytes_;
    std::vector<Section> sections_;
    std::uint32_t rootRva_;
    std::uint32_t size_;
    std::vector<std::uint32_t> path_;
};

}  // namespace

bool readImageResources(const std::string& image, std::vector<ImageResource>& resources,
                        ResourceSectionPlace& place, std::string& error) {
    resources.clear();
    place = ResourceSectionPlace();
    Bytes bytes(image);
    if (!bytes.has(0, 64) || image[0] != 'M' || image[1] != 'Z') return refuse(error, "not a Windows image (no MZ header)");
    std::uint64_t pe = bytes.u32(0x3C);
    if (!bytes.has(pe, 24) || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        return refuse(error, "not a Windows image (no PE header)");
    std::uint32_t sectionCount = bytes.u16(pe + 6);
    std::uint32_t optionalSize = bytes.u16(pe + 20);
    std::uint64_t optional = pe + 24;
    if (!bytes.has(optional, optionalSize) || optionalSize < 2) return refuse(error, "the optional header is cut short");
    std::uint32_t magic = bytes.u16(optional);
    if (magic != 0x10B && magic != 0x20B) return refuse(error, "the optional header is neither PE32 nor PE32+");
    place.is64Bit = magic == 0x20B;
    std::uint64_t directories = optional + (place.is64Bit ? 112 : 96);
    std::uint64_t countField = optional + (place.is64Bit ? 108 : 92);
    if (directories > optional + optionalSize) return refuse(error, "the optional header is cut short");
    std::uint32_t directoryCount = bytes.u32(countField);
    if (directoryCount <= kResourceDirectoryIndex) return true;
    std::uint64_t resourceEntry = directories + 8 * kResourceDirectoryIndex;
    if (resourceEntry + 8 > optional + optionalSize) return refuse(error, "the optional header is cut short");
    place.virtualAddress = bytes.u32(resourceEntry);
    place.size = bytes.u32(resourceEntry + 4);
    if (place.virtualAddress == 0 && place.size == 0) return true;

    std::uint64_t table = optional + optionalSize;
    if (!bytes.has(table, std::uint64_t(sectionCount) * 40)) return refuse(error, "the section table is cut short");
    std::vector<Section> sections;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        std::uint64_t at = table + 40 * i;
        sections.push_back({bytes.u32(at + 12), bytes.u32(at + 8), bytes.u32(at + 20), bytes.u32(at + 16)});
    }
    ResourceReader reader(bytes, std::move(sections), place.virtualAddress, place.size);
    if (!reader.read(resources, error)) {
        resources.clear();
        return false;
    }
    return true;
}
