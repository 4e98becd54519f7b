#include "settings/file_settings_source.h"

#include <windows.h>

#include "platform/owned_handle.h"

namespace {
// The profile functions cap their results at the buffer; grow by doubling
// until the result is shorter than the cap allows.
constexpr DWORD kFirstBufferSize = 256;
constexpr DWORD kLargestBufferSize = 1u << 26;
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

void FileSettingsSource::getSectionNames(std::vector<std::wstring>& names) {
    std::wstring buffer;
    DWORD count = 0;
    for (DWORD size = kFirstBufferSize;; size *= 2) {
        buffer.assign(size, L'\0');
        count = GetPrivateProfileSectionNamesW(&buffer[0], size, path.c_str());
        if (count < size - 2 || size >= kLargestBufferSize) break;
    }
    names.clear();
    if (count > buffer.size()) count = static_cast<DWORD>(buffer.size());
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (buffer[i] == L'\0') {
            if (i > start) names.push_back(buffer.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < count) names.push_back(buffer.substr(start, count - start));
}

void FileSettingsSource::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
}

void FileSettingsSource::deleteStore() { DeleteFileW(path.c_str()); }
