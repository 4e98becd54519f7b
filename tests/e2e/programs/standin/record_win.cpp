#include "record.h"

#include <windows.h>

#include "launcher/text_hash.h"
#include "platform/owned_handle.h"
#include "text_utf.h"

namespace {

std::wstring homeFolder;

SRWLOCK recordLock = SRWLOCK_INIT;

std::wstring parentFolder(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring lastComponent(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::wstring standinHome(int levelsUp) {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&standinHome), &self);
    wchar_t path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameW(self, path, sizeof path / sizeof path[0]);
    std::wstring folder = parentFolder(std::wstring(path, length));
    for (int i = 0; i < levelsUp; ++i) folder = parentFolder(folder);
    if (CompareStringOrdinal(lastComponent(folder).c_str(), -1, L"jre", -1, TRUE) == CSTR_EQUAL)
        folder = parentFolder(folder);
    return folder + L"\\";
}

void setRecordHome(const std::wstring& home) { homeFolder = home; }

void recordLoadOfThisDll(int levelsUp) {
    setRecordHome(standinHome(levelsUp));
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&recordLoadOfThisDll), &self);
    wchar_t path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameW(self, path, sizeof path / sizeof path[0]);
    recordEvent("load " + recordWide(std::wstring(path, length)));
}

const std::wstring& recordHome() { return homeFolder; }

namespace {
// Benchmarks set STANDIN_RECORD_AT_END: a real runtime writes no file per
// JNI call, so the record is kept in memory until the VM is destroyed or the
// DLL unloaded, and a host that makes more calls is not charged for writes
// a real runtime never makes.
bool recordAtEnd() {
    static const bool atEnd = GetEnvironmentVariableW(L"STANDIN_RECORD_AT_END", nullptr, 0) > 0;
    return atEnd;
}
std::string* heldRecord = nullptr;  // never freed: the record may be flushed at unload

void appendToRecordFile(const std::string& text) {
    const std::wstring path = homeFolder + L"standin-record.txt";
    // Two launchers of one application append to the same record. Wine
    // appends by writing at the size it last saw, so without a lock across
    // processes one line can overwrite another.
    wchar_t name[] = L"standin-record-00000000";
    putHexDigits(textHash(path), name + 15);
    KernelHandle acrossProcesses(CreateMutexW(nullptr, FALSE, name));
    bool locked = acrossProcesses &&
                  WaitForSingleObject(acrossProcesses.get(), 10000) != WAIT_TIMEOUT;
    KernelHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
        DWORD written = 0;
        WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr);
    }
    if (locked) ReleaseMutex(acrossProcesses.get());
}
}  // namespace

void recordEvent(const std::string& lines) {
    std::string text = lines;
    if (text.empty() || text.back() != '\n') text += '\n';
    AcquireSRWLockExclusive(&recordLock);
    if (!recordAtEnd()) {
        appendToRecordFile(text);
    } else {
        if (heldRecord == nullptr) heldRecord = new std::string;
        *heldRecord += text;
        if (text.rfind("destroyvm result=", 0) == 0) {
            appendToRecordFile(*heldRecord);
            heldRecord->clear();
        }
    }
    ReleaseSRWLockExclusive(&recordLock);
}

void flushRecord() {
    AcquireSRWLockExclusive(&recordLock);
    if (heldRecord != nullptr && !heldRecord->empty()) {
        appendToRecordFile(*heldRecord);
        heldRecord->clear();
    }
    ReleaseSRWLockExclusive(&recordLock);
}

std::string recordText(const std::u16string& text) { return escapeForRecord(utf8FromUtf16(text)); }

std::string recordWide(const std::wstring& text) {
    return recordText(std::u16string(text.begin(), text.end()));
}

std::string recordBytes(const char* bytes) {
    return bytes ? escapeForRecord(bytes) : std::string("<null>");
}

std::string recordAnsi(const char* text) {
    if (!text) return "<null>";
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1) return std::string();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(size_t(length) - 1);
    return recordWide(wide);
}
