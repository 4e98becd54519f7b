#pragma once
// The fixture and helpers that the tests of the settings file source and of
// the layered source share: real files, read through the profile functions.
#include <gtest/gtest.h>

#include <string>

#include "settings/file_settings_source.h"
#include "settings_test_support.h"

namespace settings_test {

inline const std::wstring kRuntime = L"Java Runtime Environment";

inline std::wstring fileValue(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
    FileSettingsSource source(path);
    std::wstring value = L"preset";
    source.getValue(section, key, value);
    return value;
}

// What the profile functions give for a key, read directly with a buffer
// larger than any value of the test files.
inline std::wstring profileValue(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
    std::wstring buffer(1 << 18, L'\0');
    DWORD count = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", &buffer[0], DWORD(buffer.size()),
                                           path.c_str());
    buffer.resize(count);
    return buffer;
}

inline std::string utf16le(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

class FileSettingsSourceTest : public ::testing::Test {
protected:
    TempFolder folder;
    // A fresh name for every file: the profile functions may cache a file.
    std::wstring newFile(const std::wstring& text) {
        std::wstring path = folder / (L"settings" + std::to_wstring(++files) + L".ini");
        EXPECT_TRUE(writeText(path, text));
        return path;
    }
    int files = 0;
};

}  // namespace settings_test
