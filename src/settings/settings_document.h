#pragma once
// A settings text in memory: ordered sections of ordered key/value entries.
// Names are compared exactly; every lookup returns the first match, and
// duplicates are kept, never merged.
#include <string>
#include <vector>

#include "settings/settings_source.h"

struct SettingsEntry {
    std::wstring key;
    std::wstring value;
};

struct SettingsSection {
    std::wstring name;
    std::vector<SettingsEntry> entries;
};

class SettingsDocument : public SettingsSource {
public:
    void clear() { sections_.clear(); }
    // Never fails: malformed lines are dropped.
    void parse(const std::wstring& text);

    SettingsSection* findSection(const std::wstring& name);
    SettingsEntry* findEntry(SettingsSection& section, const std::wstring& key);
    SettingsSection& addSection(const std::wstring& name);
    void addEntry(SettingsSection& section, const std::wstring& key, const std::wstring& value);
    const std::vector<SettingsSection>& sections() const { return sections_; }

    int readHeader(unsigned char header[4]) override;
    // Leaves the value as the caller preset it when section or key is absent.
    void getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) override;
    void getSectionNames(std::vector<std::wstring>& names) override;
    void setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) override;
    void deleteStore() override {}

private:
    std::vector<SettingsSection> sections_;
};
