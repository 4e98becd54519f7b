#pragma once
// The bytes of a resource section, as the loader and the resource functions
// read it: the three-level directory (types, names, languages; at each level
// the named entries first, by name, then the ids in ascending order), the
// data entries, the names, then every resource's bytes, 8-byte aligned.
// The same resources give the same bytes, in whatever order they come.
#include <cstdint>
#include <string>
#include <vector>

#include "brand/pe_resources.h"

// `sectionRva` is the address the section will have in the image: data
// entries hold the address of their bytes. False when two resources share
// type, name and language, or the section would exceed 4 GB.
bool buildResourceSection(const std::vector<ImageResource>& resources, std::uint32_t sectionRva, std::string& section,
                          std::string& error);
