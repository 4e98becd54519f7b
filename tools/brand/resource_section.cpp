#include "brand/resource_section.h"

#include <algorithm>
#include <map>

#include "brand/little_endian.h"

namespace {

// Named keys sort before ids, names by their code units.
struct KeyOrder {
    bool operator()(const ResourceKey& a, const ResourceKey& b) const {
        if (a.isName != b.isName) return a.isName;
        return a.isName ? a.name < b.name : a.id < b.id;
    }
};

using Languages = std::map<std::uint16_t, const ImageResource*>;
using Names = std::map<ResourceKey, Languages, KeyOrder>;
using Types = std::map<ResourceKey, Names, KeyOrder>;

size_t aligned(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

size_t directorySize(size_t entries) { return 16 + 8 * entries; }

class SectionWriter {
public:
    SectionWriter(const Types& types, std::uint32_t sectionRva) : types_(types), rva_(sectionRva) {}

    std::string write() {
        // First pass: where each part goes.
        size_t directories = directorySize(types_.size());
        size_t dataEntries = 0, names = 0;
        for (const auto& type : types_) {
            directories += directorySize(type.second.size());
            names += nameSize(type.first);
            for (const auto& name : type.second) {
                directories += directorySize(name.second.size());
                names += nameSize(name.first);
                dataEntries += 16 * name.second.size();
            }
        }
        nextDirectory_ = 0;
        nextEntry_ = directories;
        nextName_ = directories + dataEntries;
        nextData_ = aligned(nextName_ + names, 8);
        size_t total = nextData_;
        for (const auto& type : types_)
            for (const auto& name : type.second)
                for (const auto& language : name.second) total = aligned(total + language.second->data.size(), 8);
        out_.assign(total, '\0');

        // Second pass, breadth first: the root, the type directories, the name directories.
        size_t root = take(nextDirectory_, directorySize(types_.size()));
        std::vector<std::pair<size_t, const Names*>> typeDirectories;
        writeHeader(root, types_);
        size_t slot = root + 16;
        for (const auto& type : types_) {
            size_t directory = take(nextDirectory_, directorySize(type.second.size()));
            writeEntry(slot, type.first, 0x80000000u | static_cast<std::uint32_t>(directory));
            slot += 8;
            typeDirectories.push_back({directory, &type.second});
        }
        std::vector<std::pair<size_t, const Languages*>> nameDirectories;
        for (const auto& typeDirectory : typeDirectories) {
            writeHeader(typeDirectory.first, *typeDirectory.second);
            slot = typeDirectory.first + 16;
            for (const auto& name : *typeDirectory.second) {
                size_t directory = take(nextDirectory_, directorySize(name.second.size()));
                writeEntry(slot, name.first, 0x80000000u | static_cast<std::uint32_t>(directory));
                slot += 8;
                nameDirectories.push_back({directory, &name.second});
            }
        }
        for (const auto& nameDirectory : nameDirectories) {
            writeHeader(nameDirectory.first, *nameDirectory.second);
            slot = nameDirectory.first + 16;
            for (const auto& language : *nameDirectory.second) {
                size_t entry = take(nextEntry_, 16);
                ResourceKey id;
                id.id = language.first;
                writeEntry(slot, id, static_cast<std::uint32_t>(entry));
                slot += 8;
                const std::string& data = language.second->data;
                size_t at = nextData_;
                nextData_ = aligned(nextData_ + data.size(), 8);
                out_.replace(at, data.size(), data);
                writeU32(out_, entry, rva_ + static_cast<std::uint32_t>(at));
                writeU32(out_, entry + 4, static_cast<std::uint32_t>(data.size()));
                writeU32(out_, entry + 8, language.second->codePage);
            }
        }
        return out_;
    }

private:
    static size_t nameSize(const ResourceKey& key) { return key.isName ? 2 + 2 * key.name.size() : 0; }
    static size_t take(size_t& next, size_t size) {
        size_t at = next;
        next += size;
        return at;
    }

    template <typename Level>
    void writeHeader(size_t at, const Level& level) {
        std::uint32_t named = 0, ids = 0;
        for (const auto& item : level) ++(keyOf(item).isName ? named : ids);
        writeU16(out_, at + 12, named);
        writeU16(out_, at + 14, ids);
    }
    static const ResourceKey& keyOf(const std::pair<const ResourceKey, Names>& item) { return item.first; }
    static const ResourceKey& keyOf(const std::pair<const ResourceKey, Languages>& item) { return item.first; }
    static ResourceKey keyOf(const std::pair<const std::uint16_t, const ImageResource*>&) { return ResourceKey(); }

    void writeEntry(size_t at, const ResourceKey& key, std::uint32_t target) {
        if (key.isName) {
            size_t name = take(nextName_, nameSize(key));
            writeU16(out_, name, static_cast<std::uint32_t>(key.name.size()));
            for (size_t i = 0; i < key.name.size(); ++i) writeU16(out_, name + 2 + 2 * i, key.name[i]);
            writeU32(out_, at, 0x80000000u | static_cast<std::uint32_t>(name));
        } else {
            writeU32(out_, at, key.id);
        }
        writeU32(out_, at + 4, target);
    }

    const Types& types_;
    std::uint32_t rva_;
    std::string out_;
    size_t nextDirectory_ = 0, nextEntry_ = 0, nextName_ = 0, nextData_ = 0;
};

}  // namespace

bool buildResourceSection(const std::vector<ImageResource>& resources, std::uint32_t sectionRva, std::string& section,
                          std::string& error) {
    Types types;
    std::uint64_t bytes = 0;
    for (const ImageResource& resource : resources) {
        const ImageResource*& slot = types[resource.type][resource.name][resource.language];
        if (slot != nullptr) {
            error = "two resources share type, name and language";
            return false;
        }
        slot = &resource;
        bytes += resource.data.size() + 64;
    }
    if (bytes + sectionRva > 0xFFFFFFFFull) {
        error = "the resources are too large for an image";
        return false;
    }
    section = SectionWriter(types, sectionRva).write();
    return true;
}
