#include "settings/file_settings_source.h"

LayeredSettingsSource::LayeredSettingsSource(const std::wstring& filePath, const std::wstring& embeddedText)
    : FileSettingsSource(filePath) {
    if (!embeddedText.empty()) SettingsDocument::parse(embeddedText);
}

void LayeredSettingsSource::getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) {
    value.clear();
    SettingsDocument::getValue(section, key, value);

    lastValueEmbedded = false;
    std::wstring fromFile;
    FileSettingsSource::getValue(section, key, fromFile);
    if (!fromFile.empty()) {
        value = fromFile;
        return;
    }
    lastValueEmbedded = !value.empty();
    std::wstring addition;
    FileSettingsSource::getValue(section + L"+", key, addition);
    if (addition.empty()) return;
    if (addition[0] != L' ') value += L' ';
    value += addition;
}
