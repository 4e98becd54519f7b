/*
 * Checks three steps of picking a download address: whether a text is a plain http or https
 * address with a host, which of a given and a built-in address is taken, and how the built-in one
 * changes with the Java version an application needs. The last test feeds its results back into
 * the first check, so a rewritten address has to qualify too.
 */
#include "runtime/download_address.h"

#include <gtest/gtest.h>

namespace {

// The scheme has to be in lower case with both slashes, and one character is host enough. A space,
// quote, tab or 0x7F disqualifies the text wherever it stands, even after a good address.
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
    // Compares addresses, not text: the function has to hand back one of its own arguments. The
    // result lives only as long as that argument, hence the named strings here.
    EXPECT_EQ(&chooseDownloadAddress(given, builtIn), &given);
    EXPECT_EQ(&chooseDownloadAddress(program, builtIn), &builtIn);
    EXPECT_EQ(&chooseDownloadAddress(none, builtIn), &builtIn);
}

}  // namespace

// java.com offers Java 8 only: an application that needs 9 or later is sent
// to current runtimes of a version it can use; other addresses stay.
TEST(DownloadAddress, AnApplicationThatNeedsJava9OrLaterIsSentToCurrentRuntimes) {
    const std::wstring german = L"https://www.java.com/de/download/", english = L"https://www.java.com/en/download/";
    const struct {
        int32_t major;
        const wchar_t* expected;  // null: the built-in address stays
    } cases[] = {
        {0, nullptr},  {8, nullptr},
        {9, L"https://adoptium.net/temurin/releases/?version=11"},
        {11, L"https://adoptium.net/temurin/releases/?version=11"},
        {12, L"https://adoptium.net/temurin/releases/?version=17"},
        {17, L"https://adoptium.net/temurin/releases/?version=17"},
        {21, L"https://adoptium.net/temurin/releases/?version=21"},
        {22, L"https://adoptium.net/temurin/releases/?version=25"},
        {26, L"https://adoptium.net/temurin/releases/?version=26"},
        {101, L"https://adoptium.net/temurin/releases/?version=101"},
    };
    for (const auto& c : cases) {
        for (const std::wstring& builtIn : {german, english}) {
            // Versions 9 to 25 go up to the next of 11, 17, 21 and 25, so 12 asks for 17 and 22
            // for 25; 26 and 101 stay themselves.
            std::wstring address = builtInAddressFor(builtIn, c.major);
            EXPECT_EQ(address, c.expected != nullptr ? std::wstring(c.expected) : builtIn) << c.major;
            EXPECT_TRUE(isDownloadAddress(address));
        }
    }
    // An image branded with an address of its own keeps it.
    EXPECT_EQ(builtInAddressFor(L"https://example.org/runtimes", 17), L"https://example.org/runtimes");
}
