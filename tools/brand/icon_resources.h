#pragma once
// The icon resources of an .ico file, as the resource compiler makes them
// from "ID ICON file": one RT_ICON per image, numbered from `firstIconId`,
// and an RT_GROUP_ICON that lists them with the file's directory entries.
// The file must have passed checkIconFile.
#include <cstdint>
#include <string>
#include <vector>

struct IconResources {
    std::vector<std::string> images;  // RT_ICON firstIconId, firstIconId + 1, ...
    std::string group;                // RT_GROUP_ICON
};

IconResources iconResources(const std::string& icoFile, std::uint16_t firstIconId);
