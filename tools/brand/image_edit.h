#pragma once
// A finished image with another resource section. The new section takes the
// old one's place; the sections after it (in the launcher's images only the
// base relocations) move with it, and the headers follow: the section
// table, the resource and relocation directories, the image's size and its
// checksum. Nothing else of the image changes, and the same inputs give the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brand/pe_resources.h"

// False with the reason for an image that is signed (its signature would
// no longer hold: sign after branding), whose resources do not start a
// section of their own, or whose later sections hold what cannot move.
bool replaceImageResources(const std::string& image, const std::vector<ImageResource>& resources,
                           std::string& result, std::string& error);

// The checksum of the optional header: the image's 16-bit words summed with
// the carries folded back in, the checksum field itself taken as zero, plus
// the image's length.
std::uint32_t imageChecksum(const std::string& image, std::size_t checksumOffset);
