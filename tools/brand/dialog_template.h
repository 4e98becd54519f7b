#pragma once
// A dialog resource in the extended template format (DLGTEMPLATEEX, what
// the resource compiler writes for DIALOGEX): its caption and the title of
// each item, for the branding tool to read and to give other texts. All
// other bytes stay as they are.
#include <cstdint>
#include <string>
#include <vector>

struct DialogItem {
    std::uint32_t id = 0;
    bool textTitle = false;  // false: an ordinal (an icon's resource id)
    std::u16string title;
};

struct DialogTemplate {
    std::u16string caption;
    std::vector<DialogItem> items;
};

// False with the reason for bytes that are not a whole extended template.
bool readDialogTemplate(const std::string& bytes, DialogTemplate& dialog, std::string& error);

// The template with the caption and the items' text titles of `dialog` (the
// same number of items, in order); ordinal titles stay.
bool rewriteDialogTemplate(const std::string& bytes, const DialogTemplate& dialog, std::string& result,
                           std::string& error);

// The strings of one string table block (RT_STRING name N holds the ids
// 16 * (N - 1) to 16 * N - 1); empty entries are left out.
bool readStringBlock(const std::string& bytes, std::uint16_t block,
                     std::vector<std::pair<std::uint16_t, std::u16string>>& strings, std::string& error);
std::string buildStringBlock(const std::u16string texts[16]);
