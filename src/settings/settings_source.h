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

// A value as a result: the empty text when the key is absent.
inline std::wstring settingValue(SettingsSource& source, const wchar_t* section, const wchar_t* key) {
    std::wstring value;
    source.getValue(section, key, value);
    return value;
}
