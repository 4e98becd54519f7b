#pragma once
// The version information resource (RT_VERSION 1) of a launcher image, as
// the resource compiler writes it for the launcher's own script: the fixed
// part with the two versions, one German string table (0407, UTF-16) and
// the translation that names it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FourPartVersion {
    std::uint16_t parts[4] = {1, 0, 0, 0};
};

// "A.B.C.D": four decimal numbers from 0 to 65535, without signs or spaces.
// Leading zeros are decimal as written ("010" is ten). False with the
// reason otherwise.
bool parseFourPartVersion(const std::string& text, FourPartVersion& version, std::string& error);

struct VersionTexts {
    FourPartVersion fileVersion, productVersion;
    // Key and UTF-16 value, in the order they are stored.
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

std::string buildVersionResource(const VersionTexts& texts);
