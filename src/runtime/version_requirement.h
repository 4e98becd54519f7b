#pragma once
#include <string>

#include "runtime/java_version.h"

// The phrase that tells the user which versions fit, from the string table.
std::wstring versionRequirementPhrase(const JavaVersion& minimum, const JavaVersion& maximum);
