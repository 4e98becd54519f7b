/*
 * Parses settings text into sections and entries and answers lookups from them. Parsing splits the
 * text into lines, and each header line opens the section that receives the entries after it.
 * Reading and writing by name go through the same find and add helpers, which work on one shared
 * vector of sections.
 */
#include "settings/settings_document.h"

#include "settings/text_split.h"

namespace {

// A header is "[" ... "]" once everything up to U+0020 at both ends is
// ignored; blanks inside the brackets belong to the name.
bool headerName(const std::wstring& line, std::wstring& name) {
    size_t first = 0;
    while (first < line.size() && line[first] <= L' ') ++first;
    // The length test comes first, so a line of blanks is refused before it is indexed.
    if (first == line.size() || line[first] != L'[') return false;
    size_t last = line.size() - 1;
    while (last > first && line[last] <= L' ') --last;
    // A lone "[" has its first and last character in one place and is no header.
    if (last == first || line[last] != L']') return false;
    // For "[ A ]", first is 0 and last is 4, so three characters are taken: " A ". "[]" gives an
    // empty name.
    name = line.substr(first + 1, last - first - 1);
    return true;
}

}  // namespace

void SettingsDocument::parse(const std::wstring& text) {
    clear();
    std::vector<std::wstring> lines;
    // Only CR LF ends a line; a lone LF stays inside its line.
    splitBySeparator(text, L"\r\n", lines);
    // A byte order mark left in place would stand before the "[" of the first header and hide it.
    if (!lines.empty() && !lines[0].empty() && lines[0][0] == 0xFEFF) lines[0].erase(0, 1);

    SettingsSection* current = nullptr;
    for (const std::wstring& line : lines) {
        if (line.empty()) continue;
        std::wstring name;
        // Tested before the search for "=", so "[a=b]" is a header and not an entry.
        if (headerName(line, name)) {
            // The pointer holds until the next addSection, which may move the sections; adding
            // entries does not move them.
            current = &addSection(name);
            continue;
        }
        if (current == nullptr) continue;
        // The first "=" divides the line: "a=b=c" gives key "a" and value "b=c".
        size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) continue;
        std::wstring key = line.substr(0, equals);
        std::wstring value = line.substr(equals + 1);
        trimWhitespace(key);
        trimWhitespace(value);
        addEntry(*current, key, value);
    }
}

SettingsSection* SettingsDocument::findSection(const std::wstring& name) {
    // Where two sections share a name, lookups reach the entries of the first one only.
    for (SettingsSection& s : sections_)
        if (s.name == name) return &s;
    return nullptr;
}

SettingsEntry* SettingsDocument::findEntry(SettingsSection& section, const std::wstring& key) {
    for (SettingsEntry& e : section.entries)
        if (e.key == key) return &e;
    return nullptr;
}

SettingsSection& SettingsDocument::addSection(const std::wstring& name) {
    sections_.push_back(SettingsSection{name, {}});
    return sections_.back();
}

void SettingsDocument::addEntry(SettingsSection& section, const std::wstring& key, const std::wstring& value) {
    section.entries.push_back(SettingsEntry{key, value});
}

int SettingsDocument::readHeader(unsigned char header[4]) {
    // There is no stored file behind this source, so the header is zeroed and an error code
    // returned.
    for (int i = 0; i < 4; ++i) header[i] = 0;
    return 1;
}

void SettingsDocument::getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) {
    SettingsSection* s = findSection(section);
    if (s == nullptr) return;
    SettingsEntry* e = findEntry(*s, key);
    if (e != nullptr) value = e->value;
}

void SettingsDocument::getSectionNames(std::vector<std::wstring>& names) {
    names.clear();
    for (const SettingsSection& s : sections_) names.push_back(std::wstring(s.name));  // moving insert only
}

void SettingsDocument::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    SettingsSection* s = findSection(section);
    if (s == nullptr) s = &addSection(section);
    addEntry(*s, key, value);
}
