#include "brand/image_edit.h"

#include <algorithm>

#include "brand/little_endian.h"
#include "brand/resource_section.h"

namespace {

constexpr unsigned kSecurityDirectory = 4;
constexpr unsigned kResourceDirectory = 2;
constexpr unsigned kRelocationDirectory = 5;

std::uint64_t aligned(std::uint64_t value, std::uint64_t alignment) {
    return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

bool powerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

bool refuse(std::string& error, const char* why) {
    error = why;
    return false;
}

struct SectionHeader {
    size_t at;  // of its entry in the section table
    std::uint32_t virtualSize, virtualAddress, rawSize, rawOffset;
};

// The addresses a section takes up: its size in memory, or in the file when
// that is not given.
std::uint64_t spanOf(const SectionHeader& s) { return s.virtualSize != 0 ? s.virtualSize : s.rawSize; }

}  // namespace

std::uint32_t imageChecksum(const std::string& image, std::size_t checksumOffset) {
    std::uint64_t sum = 0;
    for (size_t i = 0; i < image.size(); i += 2) {
        if (i >= checksumOffset && i < checksumOffset + 4) continue;
        std::uint32_t word = static_cast<unsigned char>(image[i]);
        if (i + 1 < image.size()) word |= static_cast<unsigned char>(image[i + 1]) << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + image.size());
}

bool replaceImageResources(const std::string& image, const std::vector<ImageResource>& resources,
                           std::string& result, std::string& error) {
    std::vector<ImageResource> old;
    ResourceSectionPlace place;
    if (!readImageResources(image, old, place, error)) return false;
    size_t pe = readU32(image, 0x3C);
    size_t optional = pe + 24;
    size_t optionalSize = readU16(image, pe + 20);
    size_t directories = optional + (place.is64Bit ? 112 : 96);
    std::uint32_t directoryCount = readU32(image, optional + (place.is64Bit ? 108 : 92));
    if (directoryCount <= kRelocationDirectory || directories + 8 * (kRelocationDirectory + 1) > optional + optionalSize)
        return refuse(error, "the image has too few data directories");
    if (readU32(image, directories + 8 * kSecurityDirectory + 4) != 0)
        return refuse(error, "the image is signed: brand it first, then sign it");
    std::uint32_t sectionAlignment = readU32(image, optional + 32), fileAlignment = readU32(image, optional + 36);
    if (fileAlignment == 0 || sectionAlignment == 0) return refuse(error, "the image's alignments are zero");
    // As the format allows them: FileAlignment a power of two from 512 to
    // 64 KB, SectionAlignment a power of two no smaller.
    if (!powerOfTwo(fileAlignment) || fileAlignment < 512 || fileAlignment > 0x10000)
        return refuse(error, "the image's file alignment is not a power of two from 512 to 65536");
    if (!powerOfTwo(sectionAlignment) || sectionAlignment < fileAlignment)
        return refuse(error, "the image's section alignment is not a power of two at least its file alignment");

    size_t table = optional + optionalSize;
    size_t count = readU16(image, pe + 6);
    if (count > 96) return refuse(error, "the image has more than 96 sections, which Windows does not load");
    const std::uint64_t headersEnd = table + 40 * std::uint64_t(count);
    if (headersEnd > image.size()) return refuse(error, "the section table is cut short");
    std::vector<SectionHeader> sections;
    for (size_t i = 0; i < count; ++i) {
        size_t at = table + 40 * i;
        sections.push_back({at, readU32(image, at + 8), readU32(image, at + 12), readU32(image, at + 16), readU32(image, at + 20)});
    }
    // Every section's bytes must be in the file: one cut short or pointing
    // past its end would be copied short and give an image that cannot start.
    for (size_t i = 0; i < count; ++i) {
        if (std::uint64_t(sections[i].rawOffset) + sections[i].rawSize > image.size())
            return refuse(error, "a section's data lies past the end of the file (the image is cut short or damaged)");
        if (sections[i].rawSize != 0 && sections[i].rawOffset < headersEnd)
            return refuse(error, "a section's data overlaps the image's headers");
    }
    // Each address belongs to one section: the reader and the loader take the
    // first that holds it, and the rebuilt section must be that one.
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            std::uint64_t a = sections[i].virtualAddress, b = sections[j].virtualAddress;
            std::uint64_t aEnd = a + spanOf(sections[i]), bEnd = b + spanOf(sections[j]);
            if (a < bEnd && b < aEnd) return refuse(error, "the image's sections overlap");
        }
    size_t resourceIndex = count;
    for (size_t i = 0; i < count; ++i)
        if (sections[i].virtualAddress == place.virtualAddress) resourceIndex = i;
    if (place.virtualAddress == 0 || resourceIndex == count)
        return refuse(error, "the resources do not start a section of their own");
    if (sections[resourceIndex].rawOffset < headersEnd) return refuse(error, "a section's data overlaps the image's headers");
    // What lies before the resources in the table stays where it is, in the
    // file and in memory, so it must lie before them in both.
    for (size_t i = 0; i < resourceIndex; ++i) {
        if (sections[i].rawSize != 0 &&
            std::uint64_t(sections[i].rawOffset) + sections[i].rawSize > sections[resourceIndex].rawOffset)
            return refuse(error, "the image's sections are not in file order");
        if (sections[i].virtualAddress + spanOf(sections[i]) > sections[resourceIndex].virtualAddress)
            return refuse(error, "the image's sections are not in address order");
    }
    // What follows the resources moves: only the base relocations may lie there.
    for (size_t i = resourceIndex + 1; i < count; ++i) {
        if (sections[i].virtualAddress < sections[i - 1].virtualAddress || sections[i].rawOffset < sections[i - 1].rawOffset)
            return refuse(error, "the image's sections are not in address order");
        for (unsigned d = 0; d < directoryCount && directories + 8 * d + 8 <= optional + optionalSize; ++d) {
            std::uint32_t rva = readU32(image, directories + 8 * d);
            bool inside = rva >= sections[i].virtualAddress && rva - sections[i].virtualAddress < sections[i].virtualSize;
            if (inside && d != kRelocationDirectory)
                return refuse(error, "a section after the resources holds more than base relocations");
        }
    }

    std::string section;
    if (!buildResourceSection(resources, place.virtualAddress, section, error)) return false;

    size_t dataEnd = 0;
    for (const SectionHeader& s : sections) dataEnd = std::max<size_t>(dataEnd, s.rawOffset + s.rawSize);
    const SectionHeader& resource = sections[resourceIndex];
    result = image.substr(0, resource.rawOffset);
    std::uint32_t used = static_cast<std::uint32_t>(section.size());
    std::uint32_t rawSize = static_cast<std::uint32_t>(aligned(used, fileAlignment));
    section.resize(rawSize, '\0');
    result += section;
    writeU32(result, resource.at + 8, used);
    writeU32(result, resource.at + 16, rawSize);
    writeU32(result, directories + 8 * kResourceDirectory + 4, used);
    std::uint32_t initialisedData = readU32(image, optional + 8) - resource.rawSize + rawSize;
    std::uint64_t nextAddress = aligned(std::uint64_t(resource.virtualAddress) + used, sectionAlignment);
    std::uint64_t imageEnd = nextAddress;
    for (size_t i = resourceIndex + 1; i < count; ++i) {
        const SectionHeader& s = sections[i];
        std::uint32_t movedBy = static_cast<std::uint32_t>(nextAddress) - s.virtualAddress;
        writeU32(result, s.at + 12, static_cast<std::uint32_t>(nextAddress));
        writeU32(result, s.at + 20, static_cast<std::uint32_t>(result.size()));
        result += image.substr(s.rawOffset, s.rawSize);
        std::uint32_t relocations = readU32(image, directories + 8 * kRelocationDirectory);
        if (relocations >= s.virtualAddress && relocations - s.virtualAddress < s.virtualSize)
            writeU32(result, directories + 8 * kRelocationDirectory, relocations + movedBy);
        imageEnd = aligned(nextAddress + spanOf(s), sectionAlignment);
        nextAddress = imageEnd;
    }
    if (imageEnd > 0xFFFFFFFFull) return refuse(error, "the image would be larger than 4 GB");
    if (dataEnd < image.size()) result += image.substr(dataEnd);  // whatever follows the sections stays
    writeU32(result, optional + 56, static_cast<std::uint32_t>(imageEnd));
    writeU32(result, optional + 8, initialisedData);
    writeU32(result, optional + 64, imageChecksum(result, optional + 64));
    return true;
}
