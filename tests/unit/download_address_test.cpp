#include "runtime/download_address.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadAddress, OnlyAWebAddressWithAHostQualifies) {
    const struct {
        const wchar_t* address;
        bool qualifies;
    } cases[] = {
        {L"https://adoptium.net/", true},
        {L"http://intranet.example/java?x=1&y=%20", true},
        {L"https://h", true},
        {L"", false},
        {L"https://", false},
        {L"https:///etc/passwd", false},
        {L"http:/example.org", false},
        {L"HTTPS://example.org/", false},
        {L"ftp://example.org/", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"javascript:alert(1)", false},
        {L" https://example.org/", false},
        {L"https://example.org/ calc.exe", false},
        {L"https://example.org/\"x", false},
        {L"https://example.org/\t", false},
        {L"https://example.org/\x7F", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isDownloadAddress(c.address), c.qualifies) << c.address;
}

TEST(DownloadAddress, TheSettingWinsOnlyWhenItQualifies) {
    const std::wstring builtIn = L"https://www.java.com/de/download/";
    const std::wstring given = L"https://adoptium.net/";
    const std::wstring program = L"C:\\Windows\\notepad.exe";
    const std::wstring none;
    EXPECT_EQ(&chooseDownloadAddress(given, builtIn), &given);
    EXPECT_EQ(&chooseDownloadAddress(program, builtIn), &builtIn);
    EXPECT_EQ(&chooseDownloadAddress(none, builtIn), &builtIn);
}

}  // namespace
