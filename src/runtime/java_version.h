#pragma once
// Java version numbers: four signed parts (major, minor, micro, update),
// read from any text by its runs of digits and compared part by part.
#include <cstdint>
#include <string>
#include <vector>

struct JavaVersion {
    static constexpr int32_t kNoLowerLimit = 0;
    static constexpr int32_t kNoUpperLimit = 65535;

    int32_t parts[4] = {0, 0, 0, 0};

    // Parts the text does not reach get the fill value. False for a text
    // without digits or with a part above 2147483647; all parts are 0 then.
    bool parse(const std::wstring& text, int32_t fill);
    std::wstring toString() const;

    static JavaVersion all(int32_t value);
};

int compare(const JavaVersion& a, const JavaVersion& b);  // <0, 0, >0
bool operator==(const JavaVersion& a, const JavaVersion& b);
bool isWithin(const JavaVersion& version, const JavaVersion& minimum, const JavaVersion& maximum);
bool matchesPreferred(const JavaVersion& version, const std::wstring& entry);
bool isUnset(const JavaVersion& version);

// The requirement phrase as a string id and the texts for its "%s" places;
// the Windows side loads and formats it.
struct RequirementPhrase {
    unsigned stringId;
    std::vector<std::wstring> arguments;
};
RequirementPhrase requirementPhraseOf(const JavaVersion& minimum, const JavaVersion& maximum);
