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
// reading the file. So a source reads the file's bytes once and judges them
// (see ProfileTextScan): a key or section that they cannot hold is not read,
// and a value of a plain text that no reader could take otherwise is taken
// from the bytes; every other key is read through the profile functions.
// A file that cannot be judged (UTF-16 without a byte order mark, a huge
// one) has every key read.
constexpr unsigned long long kLargestScannedFile = 1u << 20;

// Sources of this process that hold their file, so that a write through any
// of them can make every one let go of the file it writes.
SRWLOCK heldLock = SRWLOCK_INIT;
FileSettingsSource::Snapshot* heldSnapshots = nullptr;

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

void hold(FileSettingsSource::Snapshot& snapshot, HANDLE file) {
    snapshot.heldFile = file;
    AcquireSRWLockExclusive(&heldLock);
    snapshot.next = heldSnapshots;
    snapshot.previous = nullptr;
    if (heldSnapshots != nullptr) heldSnapshots->previous = &snapshot;
    heldSnapshots = &snapshot;
    ReleaseSRWLockExclusive(&heldLock);
}

void unlink(FileSettingsSource::Snapshot& snapshot) {
    if (snapshot.previous != nullptr) snapshot.previous->next = snapshot.next;
    else heldSnapshots = snapshot.next;
    if (snapshot.next != nullptr) snapshot.next->previous = snapshot.previous;
    snapshot.next = snapshot.previous = nullptr;
}

// Closes the held file; the next read takes a new snapshot. The list's lock is held.
void letGo(FileSettingsSource::Snapshot& snapshot) {
    unlink(snapshot);
    CloseHandle(snapshot.heldFile);
    snapshot.heldFile = nullptr;
    snapshot.taken = false;
}

void release(FileSettingsSource::Snapshot& snapshot) {
    snapshot.taken = false;
    if (snapshot.heldFile == nullptr) return;
    AcquireSRWLockExclusive(&heldLock);
    letGo(snapshot);
    ReleaseSRWLockExclusive(&heldLock);
}

// Every source of this process that holds the file lets go of it, so that a
// write can open it. Sources are read and written on the thread that made
// them, the main thread; the list itself is guarded for any other.
void releaseEverywhere(const std::wstring& path) {
    AcquireSRWLockExclusive(&heldLock);
    for (FileSettingsSource::Snapshot* s = heldSnapshots; s != nullptr;) {
        FileSettingsSource::Snapshot* next = s->next;
        if (CompareStringOrdinal(s->path->c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL) letGo(*s);
        s = next;
    }
    ReleaseSRWLockExclusive(&heldLock);
}

// The snapshot of the file at this moment. An absent file holds nothing;
// one that cannot be read whole, or one that the profile functions do not
// read at all, is not judged.
void take(FileSettingsSource::Snapshot& snapshot, const std::wstring& path) {
    snapshot.taken = true;
    snapshot.path = &path;
    snapshot.scan = ProfileTextScan();
    // The profile functions read nothing from a path that does not fit
    // their buffer of MAX_PATH characters; neither does the source, so that
    // both readers give one answer (an empty one) for every key.
    snapshot.tooLong = path.size() >= MAX_PATH;
    if (snapshot.tooLong || mappedToRegistry(path)) return;
    // Others may read the file while the source holds it, none may write,
    // rename or delete it.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Absent for every read: nothing reads it behind the scan's back.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) snapshot.scan = ProfileTextScan(nullptr, 0);
        return;
    }
    hold(snapshot, file);
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || static_cast<unsigned long long>(size.QuadPart) > kLargestScannedFile) return;
    // Read into a wide string's storage: the image holds one string type only.
    DWORD bytes = DWORD(size.QuadPart), read = 0;
    std::wstring storage((bytes + 1) / 2, L'\0');
    if (bytes > 0 && (!ReadFile(file, &storage[0], bytes, &read, nullptr) || read != bytes)) return;
    snapshot.scan = ProfileTextScan(reinterpret_cast<const unsigned char*>(storage.data()), bytes);
}

// Whether the snapshot answers the read: with the empty text for a name the
// bytes cannot hold, or with the value the bytes tell for sure.
bool answeredBySnapshot(const FileSettingsSource::Snapshot& snapshot, const std::wstring& section,
                        const std::wstring& key, std::wstring& value) {
    if (snapshot.tooLong || !snapshot.scan.mayHold(section) || !snapshot.scan.mayHold(key)) {
        value.clear();
        return true;
    }
    return snapshot.scan.knownValue(section, key, value);
}
}  // namespace

int FileSettingsSource::readHeader(unsigned char header[4]) {
    // Opened without sharing, so this source lets go of the file first.
    release(snapshot);
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return static_cast<int>(GetLastError());
    DWORD read = 0;
    if (!ReadFile(file.get(), header, 4, &read, nullptr)) return static_cast<int>(GetLastError());
    return 0;
}

FileSettingsSource::~FileSettingsSource() { release(snapshot); }

void FileSettingsSource::getValue(const std::wstring& section, const std::wstring& key, std::wstring& value) {
    if (!snapshot.taken) take(snapshot, path);
    if (answeredBySnapshot(snapshot, section, key, value)) return;
    std::wstring buffer;
    for (DWORD size = kFirstBufferSize;; size *= 2) {
        buffer.assign(size, L'\0');
        DWORD count = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", &buffer[0], size,
                                               path.c_str());
        // A value cut at the buffer may come back a character shorter than
        // the buffer holds: the system strips the opening quote of a quoted
        // value it cut, and the closing one was never copied.
        if (count < size - 2 || size >= kLargestBufferSize) {
            buffer.resize(count < size ? count : size - 1);
            break;
        }
    }
    value = buffer;
}

void FileSettingsSource::getSectionNames(std::vector<std::wstring>& names) {
    if (!snapshot.taken) take(snapshot, path);
    if (snapshot.tooLong) {
        names.clear();
        return;
    }
    readSectionNames(path, names);
}

void FileSettingsSource::getKeyNames(const std::wstring& section, std::vector<std::wstring>& names) {
    if (!snapshot.taken) take(snapshot, path);
    if (snapshot.tooLong || !snapshot.scan.mayHold(section)) return;
    std::wstring buffer;
    DWORD count = 0;
    for (DWORD size = kFirstBufferSize;; size *= 2) {
        buffer.assign(size, L'\0');
        count = GetPrivateProfileStringW(section.c_str(), nullptr, L"", &buffer[0], size, path.c_str());
        if (count < size - 2 || size >= kLargestBufferSize) break;
    }
    if (count > buffer.size()) count = static_cast<DWORD>(buffer.size());
    std::vector<std::wstring> found;
    splitNameList(buffer.data(), count, found);
    for (std::wstring& name : found) names.push_back(std::move(name));
}

bool FileSettingsSource::mayHold(const std::wstring& text) {
    if (!snapshot.taken) take(snapshot, path);
    return !snapshot.tooLong && snapshot.scan.mayHold(text);
}

void FileSettingsSource::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    release(snapshot);
    releaseEverywhere(path);
    WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
}

void FileSettingsSource::deleteStore() {
    release(snapshot);
    releaseEverywhere(path);
    DeleteFileW(path.c_str());
}
