#include "brand/icon_resources.h"

namespace {
std::uint32_t u16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
std::uint32_t u32(const std::string& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
}  // namespace

IconResources iconResources(const std::string& icoFile, std::uint16_t firstIconId) {
    IconResources icons;
    size_t count = u16(icoFile, 4);
    icons.group = icoFile.substr(0, 6);
    for (size_t i = 0; i < count; ++i) {
        size_t entry = 6 + 16 * i;
        std::uint32_t size = u32(icoFile, entry + 8), offset = u32(icoFile, entry + 12);
        icons.images.push_back(icoFile.substr(offset, size));
        // The file's entry with the image's resource id in place of its offset.
        icons.group += icoFile.substr(entry, 12);
        std::uint16_t id = static_cast<std::uint16_t>(firstIconId + i);
        icons.group += static_cast<char>(id & 0xFF);
        icons.group += static_cast<char>(id >> 8);
    }
    return icons;
}
