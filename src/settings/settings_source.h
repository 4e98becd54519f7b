#pragma once
// Where settings are read from: the settings text held in memory, a settings
// file, or the settings file layered over the embedded text. Each reader
// builds a source, reads what it needs and drops it.
#include <string>
#include <vector>

class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    // Reads the first four bytes of the store; 0 on success or an error code.
    virtual int readHeader(unsigned char header[4]) = 0;
    virtual void getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) = 0;
    virtual void getSectionNames(std::vector<std::wstring>& names) = 0;
    virtual void setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) = 0;
    virtual void deleteStore() = 0;
};

// A value as a result: the empty text when the key is absent. Out of line:
// the launcher reads dozens of settings, and each inlined read would build
// and free its two name strings in place.
std::wstring settingValue(SettingsSource& source, const wchar_t* section, const wchar_t* key);
// The same value stored into an existing string, replacing its text.
void readSetting(SettingsSource& source, const wchar_t* section, const wchar_t* key, std::wstring& value);
// Whether the value is exactly the given word, letter case included.
bool settingIs(SettingsSource& source, const wchar_t* section, const wchar_t* key, const wchar_t* word);
