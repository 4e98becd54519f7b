#include "settings/file_settings_source.h"

#include <windows.h>

#include "platform/owned_handle.h"
#include "settings/profile_key_list.h"

namespace {
// The profile functions cap their results at the buffer; grow by doubling
// until the result is shorter than the cap allows.
constexpr DWORD kFirstBufferSize = 256;
constexpr DWORD kLargestBufferSize = 1u << 26;

// A list of names: the section names (no section given) or the key names of
// a section.
void readNameList(const wchar_t* section, const std::wstring& path, std::vector<std::wstring>& names) {
    std::wstring buffer;
    DWORD count = 0;
    for (DWORD size = kFirstBufferSize;; size *= 2) {
        buffer.assign(size, L'\0');
        count = section != nullptr
                    ? GetPrivateProfileStringW(section, nullptr, L"", &buffer[0], size, path.c_str())
                    : GetPrivateProfileSectionNamesW(&buffer[0], size, path.c_str());
        if (count < size - 2 || size >= kLargestBufferSize) break;
    }
    if (count > buffer.size()) count = static_cast<DWORD>(buffer.size());
    splitNameList(buffer.data(), count, names);
}

// The section names of each file read so far, and the key names of its
// sections: settings are read at start, dozens of keys from a few sections,
// most of them absent, and under some systems every profile read costs as
// much as reading the file. A section the file does not list is not asked
// for its keys. A list holds while the file keeps its size and time of last
// write (the profile functions judge their own cache the same way); a write
// through a source forgets every list. Held on the heap and never freed, so
// that no destructor runs at exit.
struct NameList {
    std::wstring path;
    bool sectionNames;    // the file's sections, not one section's keys
    std::wstring section;  // whose keys, for a key list
    WIN32_FILE_ATTRIBUTE_DATA file;
    std::vector<std::wstring> names;
};
// A start reads the section names of the settings file and of the per-user
// file and the keys of the few sections that they hold; more lists than
// that take turns in the slots.
constexpr int kNameListSlots = 8;
SRWLOCK nameListsLock = SRWLOCK_INIT;
NameList* nameLists = nullptr;
int nextSlot = 0;

// Makes the slot's list be read again on its next use.
void markUnread(NameList& list) {
    list.file.nFileSizeLow = ~DWORD(0);  // never a state of a file
    list.file.nFileSizeHigh = ~DWORD(0);
}

bool sameFileState(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

// Under the lock: the section names (no section given) or the section's key
// names, as the file is now.
const std::vector<std::wstring>& listedNames(const std::wstring& path, const std::wstring* section,
                                             const WIN32_FILE_ATTRIBUTE_DATA& now) {
    if (nameLists == nullptr) nameLists = new NameList[kNameListSlots];
    NameList* found = nullptr;
    for (int i = 0; i < kNameListSlots; ++i) {
        NameList& list = nameLists[i];
        if (list.path == path && list.sectionNames == (section == nullptr) &&
            (section == nullptr || list.section == *section))
            found = &list;
    }
    if (found == nullptr) {
        found = &nameLists[nextSlot];
        nextSlot = (nextSlot + 1) % kNameListSlots;
        found->path = path;
        found->sectionNames = section == nullptr;
        found->section = section != nullptr ? *section : std::wstring();
        markUnread(*found);
    }
    if (!sameFileState(found->file, now)) {
        found->file = now;
        readNameList(section != nullptr ? section->c_str() : nullptr, path, found->names);
    }
    return found->names;
}

bool fileMayHold(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
    WIN32_FILE_ATTRIBUTE_DATA now = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now)) now = {};
    AcquireSRWLockExclusive(&nameListsLock);
    // Section names compare as key names do.
    bool mayHold = keyListMayHold(listedNames(path, nullptr, now), section) &&
                   keyListMayHold(listedNames(path, &section, now), key);
    ReleaseSRWLockExclusive(&nameListsLock);
    return mayHold;
}

void forgetNameLists() {
    AcquireSRWLockExclusive(&nameListsLock);
    if (nameLists != nullptr)
        for (int i = 0; i < kNameListSlots; ++i) markUnread(nameLists[i]);
    ReleaseSRWLockExclusive(&nameListsLock);
}
}  // namespace

int FileSettingsSource::readHeader(unsigned char header[4]) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return static_cast<int>(GetLastError());
    DWORD read = 0;
    if (!ReadFile(file.get(), header, 4, &read, nullptr)) return static_cast<int>(GetLastError());
    return 0;
}

void FileSettingsSource::getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) {
    if (!fileMayHold(path, section, key)) {
        value.clear();
        return;
    }
    std::wstring buffer;
    for (DWORD size = kFirstBufferSize;; size *= 2) {
        buffer.assign(size, L'\0');
        DWORD count = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", &buffer[0], size,
                                               path.c_str());
        if (count < size - 1 || size >= kLargestBufferSize) {
            buffer.resize(count < size ? count : size - 1);
            break;
        }
    }
    value = buffer;
}

void FileSettingsSource::getSectionNames(std::vector<std::wstring>& names) { readNameList(nullptr, path, names); }

void FileSettingsSource::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
    forgetNameLists();
}

void FileSettingsSource::deleteStore() {
    DeleteFileW(path.c_str());
    forgetNameLists();
}
