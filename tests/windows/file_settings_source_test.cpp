// The settings file source, on real files read through the profile
// functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/file_settings_source.h"
#include "settings_file_fixture.h"

using namespace settings_test;

namespace {

TEST_F(FileSettingsSourceTest, ReadsValuesByTheProfileRules) {
    std::wstring path = newFile(L"; comment line\r\n[Java Runtime Environment]\r\nMain Class = com.acme.Main \r\n"
                                L"Quoted=\" a b \"\r\nEmpty=\r\nJRE Path=C:\\Java\\jre\r\n");
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.Main");
    // Names are matched without regard to case in a file.
    EXPECT_EQ(fileValue(path, L"java runtime environment", L"MAIN CLASS"), L"com.acme.Main");
    EXPECT_EQ(fileValue(path, kRuntime, L"Quoted"), L" a b ");
    EXPECT_EQ(fileValue(path, kRuntime, L"JRE Path"), L"C:\\Java\\jre");
    // Absent key, empty value, absent section and absent file all read as empty.
    EXPECT_EQ(fileValue(path, kRuntime, L"Empty"), L"");
    EXPECT_EQ(fileValue(path, kRuntime, L"Missing"), L"");
    EXPECT_EQ(fileValue(path, L"Missing", L"Main Class"), L"");
    EXPECT_EQ(fileValue(folder / L"absent.ini", kRuntime, L"Main Class"), L"");
}

TEST_F(FileSettingsSourceTest, LongValuesComeBackWhole) {
    for (size_t length : {254u, 255u, 256u, 510u, 511u, 512u, 1023u, 4096u, 100000u}) {
        std::wstring value;
        for (size_t i = 0; i < length; ++i) value += static_cast<wchar_t>(L'a' + i % 26);
        std::wstring path = newFile(L"[S]\r\nk=" + value + L"\r\nnext=1\r\n");
        std::wstring read = fileValue(path, L"S", L"k");
        EXPECT_EQ(read.size(), length);
        EXPECT_TRUE(read == value) << "length " << length;
        EXPECT_EQ(fileValue(path, L"S", L"next"), L"1");
    }
}

// A quoted value cut at the buffer comes back one shorter than the buffer
// holds: the system has stripped its opening quote. Every length around
// the buffer sizes, in single and double quotes, must come back whole, as
// the profile functions give it with a buffer that holds it at once.
TEST_F(FileSettingsSourceTest, QuotedValuesAtTheBufferSizesComeBackWhole) {
    for (wchar_t quote : {L'\'', L'"'})
        for (size_t length : {253u, 254u, 255u, 256u, 509u, 510u, 511u, 512u, 1021u, 1022u, 1023u, 1024u}) {
            std::wstring value(length, L'v');
            std::wstring path = newFile(L"[S]\r\nk=" + std::wstring(1, quote) + value + std::wstring(1, quote) + L"\r\n");
            std::wstring read = fileValue(path, L"S", L"k");
            EXPECT_EQ(read.size(), length) << "quote " << char(quote);
            EXPECT_TRUE(read == value) << "length " << length;
            std::wstring large(4096, L'\0');
            large.resize(GetPrivateProfileStringW(L"S", L"k", L"", &large[0], 4096, path.c_str()));
            EXPECT_TRUE(read == large) << "length " << length << ": not what a large buffer gives";
        }
}

TEST_F(FileSettingsSourceTest, HugeFileIsReadToItsEnd) {
    std::string text = "[Java Runtime Environment]\r\n";
    for (int i = 0; i < 100000; ++i) text += "Key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
    std::string big(1 << 20, 'x');
    text += "Big=" + big + "\r\n";
    text += "Main Class=com.acme.Last\r\n";
    std::wstring path = folder / L"huge.ini";
    ASSERT_TRUE(writeBytes(path, text));
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.Last");
    EXPECT_EQ(fileValue(path, kRuntime, L"Key99999"), L"value number 99999");
    EXPECT_EQ(fileValue(path, kRuntime, L"Big").size(), big.size());
}

TEST_F(FileSettingsSourceTest, BinaryFileDoesNotDisturbTheReader) {
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 65536; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    bytes += "\r\n[Java Runtime Environment]\r\nMain Class=com.acme.Main\r\n";
    std::wstring path = folder / L"binary.ini";
    ASSERT_TRUE(writeBytes(path, bytes));
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.Main");
    EXPECT_EQ(fileValue(path, kRuntime, L"Missing"), L"");
    std::vector<std::wstring> names;
    FileSettingsSource(path).getSectionNames(names);
    EXPECT_FALSE(names.empty());
    for (const std::wstring& name : names) EXPECT_FALSE(name.empty());

    std::wstring onlyBinary = folder / L"only-binary.ini";
    ASSERT_TRUE(writeBytes(onlyBinary, bytes.substr(0, 65536)));
    EXPECT_EQ(fileValue(onlyBinary, kRuntime, L"Main Class"), L"");
}

TEST_F(FileSettingsSourceTest, Utf16FileWithByteOrderMarkIsReadAsUtf16) {
    std::wstring text = L"[Java Runtime Environment]\r\nMain Class=com.acme.Gr\x00FC\x00DF" L"e\r\n";
    std::wstring path = folder / L"utf16-bom.ini";
    ASSERT_TRUE(writeBytes(path, "\xFF\xFE" + utf16le(text)));
    EXPECT_EQ(fileValue(path, kRuntime, L"Main Class"), L"com.acme.Gr\x00FC\x00DF" L"e");
}

TEST_F(FileSettingsSourceTest, Utf16FileWithoutByteOrderMarkGivesTheValueOrNothing) {
    // Without a mark the file may be taken for a narrow text; whatever the
    // reader decides, it must not invent a value.
    std::wstring text = L"[Java Runtime Environment]\r\nMain Class=com.acme.Main\r\n";
    std::wstring path = folder / L"utf16.ini";
    ASSERT_TRUE(writeBytes(path, utf16le(text)));
    std::wstring value = fileValue(path, kRuntime, L"Main Class");
    EXPECT_TRUE(value.empty() || value == L"com.acme.Main") << ::testing::PrintToString(value);
    std::vector<std::wstring> names;
    FileSettingsSource(path).getSectionNames(names);
    EXPECT_LE(names.size(), 1u);
}

TEST_F(FileSettingsSourceTest, SectionNamesInFileOrderEmptyNamesSkipped) {
    std::wstring path = newFile(L"[First]\r\na=1\r\n[Second Section]\r\n[]\r\nb=2\r\n[Third]\r\n");
    std::vector<std::wstring> names{L"stale"};
    FileSettingsSource(path).getSectionNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"First", L"Second Section", L"Third"}));

    FileSettingsSource(folder / L"absent.ini").getSectionNames(names);
    EXPECT_TRUE(names.empty());
}

TEST_F(FileSettingsSourceTest, ManySectionNamesOutgrowTheFirstBuffer) {
    std::wstring text;
    std::vector<std::wstring> expected;
    for (int i = 0; i < 200; ++i) {
        std::wstring name = L"Section number " + std::to_wstring(i);
        expected.push_back(name);
        text += L"[" + name + L"]\r\nk=v\r\n";
    }
    std::vector<std::wstring> names;
    FileSettingsSource(newFile(text)).getSectionNames(names);
    EXPECT_EQ(names, expected);
}

TEST_F(FileSettingsSourceTest, SetValueWritesTheFileAndDeleteStoreRemovesIt) {
    std::wstring path = folder / L"written.ini";
    FileSettingsSource source(path);
    source.setValue(kRuntime, L"JRE Path", L"C:\\Picked\\jre\\");
    source.setValue(L"Application", L"Pair Product", L"C:\\App\\launcher64.exe");
    EXPECT_NE(readBytes(path).find("JRE Path=C:\\Picked\\jre\\"), std::string::npos);
    EXPECT_EQ(fileValue(path, kRuntime, L"JRE Path"), L"C:\\Picked\\jre\\");
    source.setValue(kRuntime, L"JRE Path", L"D:\\Other");
    EXPECT_EQ(fileValue(path, kRuntime, L"JRE Path"), L"D:\\Other");
    EXPECT_EQ(fileValue(path, L"Application", L"Pair Product"), L"C:\\App\\launcher64.exe");

    source.deleteStore();
    EXPECT_FALSE(exists(path));
    source.deleteStore();  // a missing file is no error
}

TEST_F(FileSettingsSourceTest, ReadHeaderGivesTheFirstFourBytesOrTheSystemError) {
    std::wstring path = folder / L"header.ini";
    ASSERT_TRUE(writeBytes(path, std::string("\xFF\xFE[\0S\0", 6)));
    unsigned char header[4] = {0, 0, 0, 0};
    EXPECT_EQ(FileSettingsSource(path).readHeader(header), 0);
    EXPECT_EQ(header[0], 0xFF);
    EXPECT_EQ(header[1], 0xFE);
    EXPECT_EQ(header[2], '[');
    EXPECT_EQ(header[3], 0);

    EXPECT_EQ(FileSettingsSource(folder / L"absent.ini").readHeader(header), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FileSettingsSource(folder / L"no such folder\\x.ini").readHeader(header), ERROR_PATH_NOT_FOUND);

    // The file is opened without sharing: a writer that holds it open wins.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileSettingsSource(path).readHeader(header), ERROR_SHARING_VIOLATION);
    CloseHandle(held);
}

// The reader skips the profile read of a key that the file's bytes cannot
// hold; every value must still be exactly what the profile functions give,
// for every section, "+" section and key asked, present or not.
TEST_F(FileSettingsSourceTest, EveryValueIsWhatTheProfileFunctionsGive) {
    const std::wstring longValue(70000, L'x');
    const std::wstring plain[] = {
        L"[Java Runtime Environment]\r\nMain Class = com.acme.Main \r\nJRE Path=\" C:\\Java \"\r\n"
        L"JVM Type=server\r\nJVM Type=client\r\n",                                  // spaces, quotes, duplicates
        L"[java runtime environment]\r\nMAIN CLASS=upper\r\n[Application]\r\nSingle Instance\r\n",  // case, no "="
        L"; only a comment\r\n",                                                       // no sections
        L"[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xss2m\r\n"
        L"[Application+]\r\nOutput File=\"\"\r\n",                                  // only "+" sections
        L"[Java Runtime Environment]\r\nLibrary Path=" + longValue + L"\r\nMain Class=after.Long\r\n",
        L"[Java Runtime Environment]\r\nMa\x0131n Class=dotless\r\n\x00C4nderung=umlaut\r\n",  // beyond ASCII
        L"[Java Runtime Environment]\r\n  Main Class\t=  tabbed\r\n[Display]\r\nSplash Screen=s.bmp\r\n",
        L"[ Application ]\r\nSingle Instance=blanks\r\n[DISPLAY]\r\nSplash Screen=upper\r\n"
        L"[\x00C4pplication+]\r\nOutput File=umlaut\r\n",                        // section names as written
        // Plain ASCII, where the bytes alone may tell a value: heads twice,
        // heads with more on their line or no end, keys before any head,
        // line feeds alone and no last one, blanks, quotes and "=" within.
        L"[Java Runtime Environment]\r\nMain Class=first\r\n[Java Runtime Environment]\r\nJRE Path=second\r\n",
        L"[Java Runtime Environment] \r\nMain Class=blank after head\r\n[Application]x\r\nSingle Instance=text\r\n",
        L"[Java Runtime Environment\r\nMain Class=no end\r\n[Display]\r\nSplash Screen=s.bmp\r\n",
        L"Main Class=before any head\r\n[Java Runtime Environment]\r\nJRE Path=C:\\J\r\n",
        L"[Java Runtime Environment]\nMain Class=line feeds\nJVM Type = server\nJRE Path='C:\\J'\n"
        L"Library Path=a\"b\nVirtual Machine Parameters=-Da=b -Dc=d\n  Splash Screen=indented\nMain=prefix",
        L"[Java Runtime Environment]\r\nMain Class =  spaced value\r\nmain class=again\r\nJRE Path=x \r\n",
        L"[Display]\r\nSplash Screen=\r\n[ Java Runtime Environment]\r\nMain Class=x\r\n[Application ]\r\n"
        L"Single Instance=y\r\n[A[B]]\r\nk=v\r\n[Java Runtime Environment]\r\nJRE Path=after odd heads\r\n",
        L"",
    };
    const std::wstring sections[] = {kRuntime, kRuntime + L"+", L"JAVA RUNTIME ENVIRONMENT", L"Application",
                                     L"Application+", L"\x00E4pplication+", L"Display", L"Missing"};
    const std::wstring keys[] = {L"Main Class", L"main class", L"JRE Path", L"JVM Type", L"Single Instance",
                                 L"Virtual Machine Parameters", L"Output File", L"Library Path", L"Splash Screen",
                                 L"\x00C4nderung", L"Missing"};
    std::vector<std::wstring> files;
    for (const std::wstring& text : plain) files.push_back(newFile(text));
    // The same settings as UTF-16 with a byte order mark.
    for (const std::wstring& text : plain) {
        std::wstring path = folder / (L"utf16-" + std::to_wstring(files.size()) + L".ini");
        ASSERT_TRUE(writeBytes(path, "\xFF\xFE" + utf16le(text)));
        files.push_back(path);
    }
    // UTF-16 in the other byte order, and bytes that the one-read judgement
    // of the file must not misjudge: a UTF-8 order mark, characters beyond
    // ASCII inside names, 0 bytes without an order mark, a name over two
    // lines, lone carriage returns, a byte that may begin a double-byte
    // character.
    for (const std::wstring& text : plain) {
        std::string bytes = "\xFE\xFF";
        for (wchar_t c : text) bytes += std::string{static_cast<char>((c >> 8) & 0xFF), static_cast<char>(c & 0xFF)};
        std::wstring path = folder / (L"utf16be-" + std::to_wstring(files.size()) + L".ini");
        ASSERT_TRUE(writeBytes(path, bytes));
        files.push_back(path);
    }
    const std::string raw[] = {
        "\xEF\xBB\xBF[Java Runtime Environment]\r\nMain Class=utf8\r\nJRE Path=C:\\J\xC3\xA4va\r\n",
        "[Java Runtime Environment]\r\nMa\xC4\xB1n Class=dotless\r\nMain\xC2\xAD Class=soft\r\nJRE Path=x\r\n",
        std::string("[Java Runtime Environment]\r\nMain\0 Class=zero\r\nJVM Type=server\r\n", 63),
        "[Java Runtime Environment]\r\nMain\r\nClass=split\r\n[Appli\r\ncation]\r\nSingle Instance=yes\r\n",
        "[Java Runtime Environment]\rMain Class=cr\rJRE Path=C:\\Cr\r[Display]\rSplash Screen=cr.bmp\r",
        "[Java Runtime Environment]\r\n\x83Main Class=lead\r\n\xC4nderung=cp1252\r\n",
    };
    for (const std::string& bytes : raw) {
        std::wstring path = folder / (L"raw-" + std::to_wstring(files.size()) + L".ini");
        ASSERT_TRUE(writeBytes(path, bytes));
        files.push_back(path);
    }
    files.push_back(folder / L"absent.ini");

    for (const std::wstring& path : files) {
        FileSettingsSource source(path);
        for (const std::wstring& section : sections)
            for (const std::wstring& key : keys) {
                std::wstring value = L"preset";
                source.getValue(section, key, value);
                EXPECT_TRUE(value == profileValue(path, section, key))
                    << ::testing::PrintToString(path) << " [" << ::testing::PrintToString(section) << "] "
                    << ::testing::PrintToString(key);
            }
    }
}

// A file that IniFileMapping names is read from the registry by the profile
// functions, whatever its bytes say; so is it by the source, with the names
// in either registry view (Wine's profile functions look in the 64-bit one).
TEST_F(FileSettingsSourceTest, FileMappedToTheRegistryIsReadFromIt) {
    const std::wstring registryValue = L"com.acme.FromRegistry";
    int round = 0;
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        const std::wstring name = L"mapped-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++round) +
                                  L".ini";
        const std::wstring mapping = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\" + name;
        const std::wstring values = L"Software\\LauncherTests\\Mapped" + std::to_wstring(GetCurrentProcessId());
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, mapping.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        std::wstring target = L"USR:" + values;
        RegSetValueExW(key, kRuntime.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(target.c_str()),
                       DWORD((target.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, values.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"Main Class", 0, REG_SZ, reinterpret_cast<const BYTE*>(registryValue.c_str()),
                       DWORD((registryValue.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);

        std::wstring path = folder / name;
        ASSERT_TRUE(writeText(path, L"[Java Runtime Environment]\r\nMain Class=com.acme.FromFile\r\n"));
        std::wstring direct = profileValue(path, kRuntime, L"Main Class");
        std::wstring read = fileValue(path, kRuntime, L"Main Class");
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, mapping.c_str(), view, 0);
        RegDeleteKeyW(HKEY_CURRENT_USER, values.c_str());
        if (view == KEY_WOW64_64KEY) {
            EXPECT_EQ(direct, registryValue);
        }
        EXPECT_EQ(read, direct) << (view == KEY_WOW64_64KEY ? "64-bit view" : "32-bit view");
    }
}

}  // namespace

namespace {

// A path of exactly `length` characters: folders of "d" names below the
// fixture's folder, then a file name that fills it up.
std::wstring pathOfLength(const std::wstring& base, size_t length, const std::wstring& subfolder) {
    std::wstring folder = base + L"\\" + subfolder;
    CreateDirectoryW(longForm(folder).c_str(), nullptr);
    while (folder.size() + 1 + 60 < length) {
        folder += L"\\" + std::wstring(40, L'd');
        CreateDirectoryW(longForm(folder).c_str(), nullptr);
    }
    size_t rest = length - folder.size() - 1;
    return folder + L"\\" + std::wstring(rest - 4, L'f') + L".ini";
}

}  // namespace

// The profile functions read nothing from a file whose path is too long
// for them, though the file opens; the source reads nothing from it either,
// neither a key its bytes tell nor one they leave to the system, so that
// one file gives one answer.
TEST_F(FileSettingsSourceTest, FileWithAPathTooLongForTheProfileFunctionsGivesNothing) {
    int round = 0;
    for (size_t length : {250u, 258u, 259u, 260u, 261u, 300u}) {
        std::wstring path = pathOfLength(folder.path(), length, L"long" + std::to_wstring(++round));
        ASSERT_EQ(path.size(), length);
        ASSERT_TRUE(writeBytes(path, "[Java Runtime Environment]\r\nMain Class=plain\r\nJRE Path=\"quoted\"\r\n"));
        bool fits = length < MAX_PATH;
        FileSettingsSource source(path);
        for (const wchar_t* key : {L"Main Class", L"JRE Path"}) {
            std::wstring value = L"preset";
            source.getValue(kRuntime, key, value);
            EXPECT_TRUE(value == profileValue(path, kRuntime, key)) << "length " << length;
            EXPECT_EQ(value.empty(), !fits) << "length " << length;
        }
        std::vector<std::wstring> names;
        source.getSectionNames(names);
        EXPECT_EQ(names.size(), fits ? 1u : 0u) << "length " << length;
    }
}
