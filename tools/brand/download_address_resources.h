#pragma once
// The address below the runtime-not-found text, in every language the image
// holds: string 232 (what the launcher shows and opens) and the link of
// dialog 201 (item 205, the template's copy of it).
#include <string>
#include <vector>

#include "brand/pe_resources.h"

// The same rule as the launcher's for a "Download URL": http or https in
// lower case, a host, no space, quote or control character; at most 2048
// characters.
bool checkDownloadAddress(const std::string& address, std::string& error);

// False with the reason when the address does not qualify or the image has no
// place for it; the resources are then unchanged.
bool applyDownloadAddress(const std::string& address, std::vector<ImageResource>& resources, std::string& error);
