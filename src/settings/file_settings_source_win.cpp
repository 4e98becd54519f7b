#include "settings/file_settings_source.h"

#include <windows.h>

#include "platform/owned_handle.h"
#include "settings/profile_key_list.h"
#include "settings/profile_text_scan.h"

namespace {
// The profile functions cap their results at the buffer; grow by doubling
// until the result is shorter than the cap allows.
constexpr DWORD kFirstBufferSize = 256;
constexpr DWORD kLargestBufferSize = 1u << 26;

// The file's section names.
void readSectionNames(const std::wstring& path, std::vector<std::wstring>& names) {
    std::wstring buffer;
    DWORD count = 0;
    for (DWORD size = kFirstBufferSize;; size *= 2) {
        buffer.assign(size, L'\0');
        count = GetPrivateProfileSectionNamesW(&buffer[0], size, path.c_str());
        if (count < size - 2 || size >= kLargestBufferSize) break;
    }
    if (count > buffer.size()) count = static_cast<DWORD>(buffer.size());
    splitNameList(buffer.data(), count, names);
}

// Settings are read at start, dozens of keys from a few sections, most of
// them absent, and under some systems every profile read costs as much as
// reading the file. So each file's bytes are read once and judged (see
// ProfileTextScan): a key or section that they cannot hold is not read, and
// a value of a plain text that no reader could take otherwise is taken from
// the bytes; every other key is read through the profile functions. A
// judgement holds while the file keeps its size and time of last write (the
// profile functions judge their own cache the same way), as the reading
// source last looked at them; a write through a source forgets every one.
// A file that cannot be judged (UTF-16 without a byte order mark, one that
// cannot be read, a huge one) has every key read. Held on the heap and never
// freed, so that no destructor runs at exit; a start reads the settings
// file and the per-user file, more files take turns in the slots.
struct TextScan {
    std::wstring path;
    FileSettingsSource::FileLook file;
    ProfileTextScan scan;
};
constexpr int kTextScanSlots = 4;
constexpr unsigned long long kLargestScannedFile = 1u << 20;
SRWLOCK textScansLock = SRWLOCK_INIT;
TextScan* textScans = nullptr;
int nextSlot = 0;

bool sameFileState(const FileSettingsSource::FileLook& a, const FileSettingsSource::FileLook& b) {
    return a.taken && b.taken && a.size == b.size && a.writeTime == b.writeTime;
}

// An absent or unreadable file looks like an empty one written never.
FileSettingsSource::FileLook lookAt(const std::wstring& path) {
    FileSettingsSource::FileLook look;
    look.taken = true;
    WIN32_FILE_ATTRIBUTE_DATA now = {};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now)) {
        look.size = (static_cast<unsigned long long>(now.nFileSizeHigh) << 32) | now.nFileSizeLow;
        look.writeTime = (static_cast<unsigned long long>(now.ftLastWriteTime.dwHighDateTime) << 32) |
                         now.ftLastWriteTime.dwLowDateTime;
    }
    return look;
}

// The profile functions read a file whose name IniFileMapping lists from
// the registry instead, whatever its bytes. In a 64-bit program they look
// in its own view of the registry; Wine's look in the 64-bit view from
// 32-bit programs too, so there both views count. (Under Wine a 64-bit
// program's look into the 32-bit view costs half a millisecond.)
bool mappedToRegistry(const std::wstring& path) {
    std::wstring name = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\" +
                        path.substr(path.find_last_of(L"\\/") + 1);
#if defined(_WIN64)
    const REGSAM views[] = {0};
#else
    const REGSAM views[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
#endif
    for (REGSAM view : views) {
        RegistryKey key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_READ | view, key.receive()) == ERROR_SUCCESS)
            return true;
    }
    return false;
}

// An absent file holds nothing; one that cannot be read whole, or one the
// profile functions do not read at all, is not judged.
ProfileTextScan scanOf(const std::wstring& path) {
    if (mappedToRegistry(path)) return ProfileTextScan();
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD error = file ? 0 : GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return ProfileTextScan(nullptr, 0);
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || static_cast<unsigned long long>(size.QuadPart) > kLargestScannedFile)
        return ProfileTextScan();
    // Read into a wide string's storage: the image holds one string type only.
    DWORD bytes = DWORD(size.QuadPart), read = 0;
    std::wstring storage((bytes + 1) / 2, L'\0');
    if (bytes > 0 && (!ReadFile(file.get(), &storage[0], bytes, &read, nullptr) || read != bytes))
        return ProfileTextScan();
    return ProfileTextScan(reinterpret_cast<const unsigned char*>(storage.data()), bytes);
}

// Whether the file's cached scan answers the read: with the empty text for
// a name the bytes cannot hold, or with the value the bytes tell for sure.
bool answeredByScan(const std::wstring& path, const FileSettingsSource::FileLook& now, const std::wstring& section,
                    const std::wstring& key, std::wstring& value) {
    AcquireSRWLockExclusive(&textScansLock);
    if (textScans == nullptr) textScans = new TextScan[kTextScanSlots];
    TextScan* found = nullptr;
    for (int i = 0; i < kTextScanSlots; ++i)
        if (textScans[i].path == path) found = &textScans[i];
    if (found == nullptr) {
        found = &textScans[nextSlot];
        nextSlot = (nextSlot + 1) % kTextScanSlots;
        found->path = path;
        found->file.taken = false;
    }
    if (!sameFileState(found->file, now)) {
        found->file = now;
        found->scan = scanOf(path);
    }
    bool answered = true;
    if (!found->scan.mayHold(section) || !found->scan.mayHold(key)) value.clear();
    else answered = found->scan.knownValue(section, key, value);
    ReleaseSRWLockExclusive(&textScansLock);
    return answered;
}

void forgetTextScans() {
    AcquireSRWLockExclusive(&textScansLock);
    if (textScans != nullptr)
        for (int i = 0; i < kTextScanSlots; ++i) textScans[i].file.taken = false;
    ReleaseSRWLockExclusive(&textScansLock);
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
    if (!look.taken) look = lookAt(path);
    if (answeredByScan(path, look, section, key, value)) return;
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

void FileSettingsSource::getSectionNames(std::vector<std::wstring>& names) { readSectionNames(path, names); }

void FileSettingsSource::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
    look.taken = false;
    forgetTextScans();
}

void FileSettingsSource::deleteStore() {
    DeleteFileW(path.c_str());
    look.taken = false;
    forgetTextScans();
}
