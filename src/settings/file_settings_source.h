#pragma once
// A settings file on disk, read and written through the profile functions,
// whose rules (case-insensitive names, comments, quotes, encoding) apply;
// where the file's bytes tell a value by those rules beyond doubt, the value
// comes from them.
#include "settings/settings_document.h"
#include "settings/settings_source.h"

class FileSettingsSource : public SettingsSource {
public:
    explicit FileSettingsSource(const std::wstring& path) : path(path) {}

    int readHeader(unsigned char header[4]) override;
    // An absent file, section or key gives the empty text.
    void getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) override;
    void getSectionNames(std::vector<std::wstring>& names) override;
    void setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) override;
    void deleteStore() override;

    std::wstring path;

    // The file's size and time of last write at this source's first read.
    // Its later reads judge the cached scan of the file's bytes by that one
    // look: a settings load makes dozens of reads within a few milliseconds,
    // and a look at the file costs about as much as a short read. A write
    // through this source takes the look again at the next read.
    struct FileLook {
        bool taken = false;
        unsigned long long size = 0;
        unsigned long long writeTime = 0;
    };

private:
    FileLook look;
};

// The settings file over the embedded settings text: a value in the file
// wins; an empty one leaves the embedded value, extended by the value of the
// file's "+" section of the same name.
class LayeredSettingsSource : public FileSettingsSource, public SettingsDocument {
public:
    LayeredSettingsSource(const std::wstring& filePath, const std::wstring& embeddedText);
    void getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) override;
};
