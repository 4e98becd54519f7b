#include "brand/icon_resources.h"

#include "brand/little_endian.h"

IconResources iconResources(const std::string& icoFile, std::uint16_t firstIconId) {
    IconResources icons;
    size_t count = readU16(icoFile, 4);
    icons.group = icoFile.substr(0, 6);
    for (size_t i = 0; i < count; ++i) {
        size_t entry = 6 + 16 * i;
        std::uint32_t size = readU32(icoFile, entry + 8), offset = readU32(icoFile, entry + 12);
        icons.images.push_back(icoFile.substr(offset, size));
        // The file's entry with the image's resource id in place of its offset.
        icons.group += icoFile.substr(entry, 12);
        std::uint16_t id = static_cast<std::uint16_t>(firstIconId + i);
        icons.group += static_cast<char>(id & 0xFF);
        icons.group += static_cast<char>(id >> 8);
    }
    return icons;
}
