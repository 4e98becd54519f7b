// The settings file source on files that change: behind its back, through
// it or through another source, while it reads them and after.
#include <gtest/gtest.h>

#include <string>

#include "settings/file_settings_source.h"
#include "settings_file_fixture.h"

using namespace settings_test;

namespace {

// A file changed behind the reader's back, or through it, is read afresh.
TEST_F(FileSettingsSourceTest, ChangedFileIsReadAfresh) {
    std::wstring path = newFile(L"[Java Runtime Environment]\r\nJRE Path=C:\\Old\r\n");
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"");
    EXPECT_EQ(fileValue(path, kRuntime, L"JRE Path"), L"C:\\Old");

    ASSERT_TRUE(writeText(path, L"[Java Runtime Environment]\r\nMain Class=com.acme.New\r\n"));
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.New");
    EXPECT_EQ(fileValue(path, kRuntime, L"JRE Path"), L"");

    FileSettingsSource(path).setValue(kRuntime, L"Library Path", L"lib");
    EXPECT_EQ(fileValue(path, kRuntime, L"Library Path"), L"lib");
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.New");

    // A section that comes after its absence was seen.
    EXPECT_EQ(fileValue(path, L"Application", L"Single Instance"), L"");
    ASSERT_TRUE(writeText(path, L"[Java Runtime Environment]\r\nMain Class=com.acme.New\r\nLibrary Path=lib\r\n"
                                L"[Application]\r\nSingle Instance=yes\r\n"));
    EXPECT_EQ(fileValue(path, L"Application", L"Single Instance"), L"yes");

    FileSettingsSource(path).deleteStore();
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"");
    ASSERT_TRUE(writeText(path, L"[Java Runtime Environment]\r\nMain Class=com.acme.Again\r\n"));
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.Again");
}

// One source reads many keys; it sees its own writes and its deletion at
// once, and another source's writes; a source made after another program
// changed the file sees the change.
TEST_F(FileSettingsSourceTest, OneSourceSeesItsOwnWrites) {
    std::wstring path = newFile(L"[Java Runtime Environment]\r\nJRE Path=C:\\Old\r\n");
    FileSettingsSource source(path);
    auto read = [&source](const std::wstring& section, const std::wstring& key) {
        std::wstring value = L"preset";
        source.getValue(section, key, value);
        return value;
    };
    EXPECT_EQ(read(kRuntime, L"JRE Path"), L"C:\\Old");
    EXPECT_EQ(read(kRuntime, L"Main Class"), L"");
    EXPECT_EQ(read(L"Application", L"Single Instance"), L"");

    source.setValue(kRuntime, L"Main Class", L"com.acme.Main");
    source.setValue(L"Application", L"Single Instance", L"yes");
    EXPECT_EQ(read(kRuntime, L"Main Class"), L"com.acme.Main");
    EXPECT_EQ(read(L"Application", L"Single Instance"), L"yes");
    EXPECT_EQ(read(kRuntime, L"JRE Path"), L"C:\\Old");

    // Another source's write reaches a source that had read before it.
    FileSettingsSource(path).setValue(kRuntime, L"Library Path", L"lib");
    EXPECT_EQ(read(kRuntime, L"Library Path"), L"lib");

    source.deleteStore();
    EXPECT_EQ(read(kRuntime, L"Main Class"), L"");
    ASSERT_TRUE(writeText(path, L"[Java Runtime Environment]\r\nMain Class=com.acme.Again\r\n"));
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.Again");
}

}  // namespace

// While a source reads a file, the file stays as the source first read it:
// no other writer can change it between two reads, so a key from the bytes
// and a key from the profile functions never come from two versions. Once
// the source is gone the file can be written, and the next source reads
// the new bytes even when the rewrite kept the file's size and time.
TEST_F(FileSettingsSourceTest, ReadsOfOneSourceSeeOneVersionOfTheFile) {
    std::wstring path = newFile(L"[Java Runtime Environment]\r\nMain Class=old.Main\r\nJRE Path=\"C:\\Old\"\r\n");
    WIN32_FILE_ATTRIBUTE_DATA before = {};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &before));
    {
        FileSettingsSource source(path);
        std::wstring value;
        source.getValue(kRuntime, L"Main Class", value);
        EXPECT_EQ(value, L"old.Main");
        HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD error = GetLastError();
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "another writer opened the file while a source reads it";
        EXPECT_EQ(error, DWORD(ERROR_SHARING_VIOLATION));
        source.getValue(kRuntime, L"JRE Path", value);
        EXPECT_EQ(value, L"C:\\Old");
    }
    // The same size and, set back, the same time of last write.
    ASSERT_TRUE(writeText(path, L"[Java Runtime Environment]\r\nMain Class=new.Main\r\nJRE Path=\"C:\\New\"\r\n"));
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &before.ftLastWriteTime));
    CloseHandle(file);
    WIN32_FILE_ATTRIBUTE_DATA after = {};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &after));
    ASSERT_EQ(after.nFileSizeLow, before.nFileSizeLow);
    ASSERT_EQ(CompareFileTime(&after.ftLastWriteTime, &before.ftLastWriteTime), 0);

    FileSettingsSource source(path);
    std::wstring value;
    source.getValue(kRuntime, L"Main Class", value);
    EXPECT_EQ(value, L"new.Main") << "a key from the bytes read the old file";
}
