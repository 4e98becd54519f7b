/*
 * Checks three text functions that derive settings file and folder names, without touching the
 * file system. iniPathFor swaps the ending of a full program path and reports whether it could,
 * userSettingsFileName gives a bare file name, and productFolderName removes characters from a
 * product name. The first two treat dots differently: one takes the last dot of the whole path,
 * the other looks only behind the last backslash.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_paths.h"

namespace {

// The field formed is the expected return value, and ini is the expected output text, which is the
// starting text when no path could be formed.
struct IniCase {
    std::wstring program;
    bool formed;
    std::wstring ini;
};

class SettingsFilePathText : public ::testing::TestWithParam<IniCase> {};

TEST_P(SettingsFilePathText, ReplacesEverythingAfterTheLastDot) {
    // A recognisable starting text shows that a failed call leaves the caller's string alone.
    std::wstring ini = L"untouched";
    EXPECT_EQ(iniPathFor(GetParam().program, ini), GetParam().formed) << ::testing::PrintToString(GetParam().program);
    EXPECT_EQ(ini, GetParam().ini);
}

// The text is cut at the last dot wherever it stands, and .ini is added. For C:\x.y\launcher that
// dot is in the folder name, so the cut leaves C:\x and the result is C:\x.ini. Without any dot
// the call returns false.
INSTANTIATE_TEST_SUITE_P(
    Paths, SettingsFilePathText,
    ::testing::Values(IniCase{L"C:\\App\\launch.exe", true, L"C:\\App\\launch.ini"},
                      IniCase{L"C:\\App\\launch.EXE", true, L"C:\\App\\launch.ini"},
                      IniCase{L"C:\\App\\my.launch.exe", true, L"C:\\App\\my.launch.ini"},
                      // The dot of a folder counts when the file name has none.
                      IniCase{L"C:\\x.y\\launcher", true, L"C:\\x.ini"},
                      IniCase{L"C:\\App\\launch.", true, L"C:\\App\\launch.ini"},
                      IniCase{L".", true, L".ini"},
                      IniCase{L"C:\\App\\launcher", false, L"untouched"},
                      IniCase{L"", false, L"untouched"}));

struct UserFileCase {
    std::wstring program;
    std::wstring name;
};

// This function has no failure result: an empty path or one ending in a backslash still gives a
// name, which is then just .ini.
class UserSettingsFileNameText : public ::testing::TestWithParam<UserFileCase> {};

TEST_P(UserSettingsFileNameText, IsTheProgramNameWithIni) {
    EXPECT_EQ(userSettingsFileName(GetParam().program), GetParam().name) << ::testing::PrintToString(GetParam().program);
}

// The folder part goes first, then the text from the last dot on: my.launch.exe becomes
// my.launch.ini, and .hidden leaves nothing in front of .ini.
INSTANTIATE_TEST_SUITE_P(Paths, UserSettingsFileNameText,
                         ::testing::Values(UserFileCase{L"C:\\App\\launch.exe", L"launch.ini"},
                                           UserFileCase{L"C:\\App\\my.launch.exe", L"my.launch.ini"},
                                           // Only the file name's own dot is looked at.
                                           UserFileCase{L"C:\\x.y\\launcher", L"launcher.ini"},
                                           UserFileCase{L"launch.exe", L"launch.ini"},
                                           UserFileCase{L"launch", L"launch.ini"},
                                           UserFileCase{L"C:\\App\\", L".ini"},
                                           UserFileCase{L"C:\\App\\.hidden", L".ini"},
                                           UserFileCase{L"", L".ini"}));

struct ProductCase {
    std::wstring productName;
    std::wstring folder;
};

class ProductFolderName : public ::testing::TestWithParam<ProductCase> {};

// Characters are dropped, not replaced, so "Acme: Tools" keeps its one space. A name made up of
// such characters alone gives an empty folder name, which a caller has to expect.
TEST_P(ProductFolderName, DropsTheCharactersAFolderNameCannotHold) {
    EXPECT_EQ(productFolderName(GetParam().productName), GetParam().folder);
}

// The literal is split after \x00DF because a hexadecimal escape takes in every hex digit that
// follows, and the letter e is one.
INSTANTIATE_TEST_SUITE_P(Names, ProductFolderName,
                         ::testing::Values(ProductCase{L"A/B:C", L"ABC"}, ProductCase{L"Acme: Tools", L"Acme Tools"},
                                           ProductCase{L"a\\b?c\"d|e>f<g:h/i*j", L"abcdefghij"},
                                           ProductCase{L"\\?\"|><:/*", L""}, ProductCase{L"", L""},
                                           ProductCase{L"Acme Tools 2.0 (x86) & Co.", L"Acme Tools 2.0 (x86) & Co."},
                                           ProductCase{L"Gr\x00FC\x00DF" L"e", L"Gr\x00FC\x00DF" L"e"}));

}  // namespace
