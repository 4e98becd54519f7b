#pragma once
// A settings file on disk, read and written through the profile functions,
// whose rules (case-insensitive names, comments, quotes, encoding) apply;
// where the file's bytes tell a value by those rules beyond doubt, the value
// comes from them.
#include "settings/profile_text_scan.h"
#include "settings/settings_document.h"
#include "settings/settings_source.h"

class FileSettingsSource : public SettingsSource {
public:
    explicit FileSettingsSource(const std::wstring& path) : path(path) {}
    ~FileSettingsSource() override;
    FileSettingsSource(const FileSettingsSource&) = delete;
    FileSettingsSource& operator=(const FileSettingsSource&) = delete;

    int readHeader(unsigned char header[4]) override;
    // An absent file, section or key gives the empty text; so does a file
    // whose path is too long for the profile functions, which read nothing there.
    void getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) override;
    void getSectionNames(std::vector<std::wstring>& names) override;
    // Appends the names of the section's keys, as the file writes them.
    void getKeyNames(const std::wstring& section, std::vector<std::wstring>& names);
    // Whether the file could hold this text within a line (any case): false
    // only when no line of its bytes can, so that a look for keys of a kind
    // costs nothing in a file that has none.
    bool mayHold(const std::wstring& text);
    void setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) override;
    void deleteStore() override;

    std::wstring path;

    // What this source's first read found: the file's bytes judged once (see
    // ProfileTextScan), with the file held open against writers from then
    // on, so that every later read, from the bytes or through the profile
    // functions, sees the same file. A write through any source of this
    // process lets go of the file everywhere first; the next read judges it
    // again. Other programs cannot change the file while a source reads it.
    struct Snapshot {
        bool taken = false;
        bool tooLong = false;
        void* heldFile = nullptr;  // a file handle, or null
        const std::wstring* path = nullptr;
        ProfileTextScan scan;
        Snapshot* next = nullptr;  // the process's list of held snapshots
        Snapshot* previous = nullptr;
    };

private:
    Snapshot snapshot;
};

// The settings file over the embedded settings text: a value in the file
// wins; an empty one leaves the embedded value, extended by the value of the
// file's "+" section of the same name.
class LayeredSettingsSource : public FileSettingsSource, public SettingsDocument {
public:
    LayeredSettingsSource(const std::wstring& filePath, const std::wstring& embeddedText);
    void getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) override;

    // The last value read holds embedded text: the trace must not show it,
    // nor what is built from it. A value of the file alone may be shown.
    bool lastValueEmbedded = false;
};
