/*
 * Wraps the source's getValue, which fills a string in place, into calls that return, store or
 * compare a value.
 */
#include "settings/settings_source.h"

std::wstring settingValue(SettingsSource& source, const wchar_t* section, const wchar_t* key) {
    // Starts empty because a source may leave the string untouched when the key is absent.
    std::wstring value;
    source.getValue(section, key, value);
    return value;
}

void readSetting(SettingsSource& source, const wchar_t* section, const wchar_t* key, std::wstring& value) {
    value = settingValue(source, section, key);
}

bool settingIs(SettingsSource& source, const wchar_t* section, const wchar_t* key, const wchar_t* word) {
    return settingValue(source, section, key) == word;
}
