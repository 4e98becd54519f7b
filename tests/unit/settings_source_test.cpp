// The read helpers every settings reader uses, over the in-memory document,
// whose own getValue leaves the caller's text alone when a key is absent.
#include <gtest/gtest.h>

#include "settings/setting_values.h"
#include "settings/settings_document.h"

namespace {

// Returns the parsed document by value, so each test owns its own and can pass it to the helpers
// as a settings source.
SettingsDocument documentOf(const std::wstring& text) {
    SettingsDocument document;
    document.parse(text);
    return document;
}

}  // namespace

// A missing key and a missing section both read as empty text, so the result alone does not tell
// them apart from a key stored with an empty value.
TEST(SettingRead, ValueOrEmptyText) {
    SettingsDocument document = documentOf(L"[Application]\r\nOutput File=out.log\r\n");
    EXPECT_EQ(settingValue(document, L"Application", L"Output File"), L"out.log");
    EXPECT_EQ(settingValue(document, L"Application", L"Error File"), L"");
    EXPECT_EQ(settingValue(document, L"Missing", L"Output File"), L"");
}

// Since getValue leaves absent values alone, readSetting has to get rid of the old text itself.
// Otherwise C:\jre from the first read would pass for the System Path.
TEST(SettingRead, ReadIntoStringReplacesItsTextEvenWhenAbsent) {
    SettingsDocument document = documentOf(L"[Java Runtime Environment]\r\nJRE Path=C:\\jre\r\n");
    std::wstring value = L"stale";
    readSetting(document, L"Java Runtime Environment", L"JRE Path", value);
    EXPECT_EQ(value, L"C:\\jre");
    readSetting(document, L"Java Runtime Environment", L"System Path", value);
    EXPECT_EQ(value, L"");
    value = L"stale";
    readSetting(document, L"Missing", L"JRE Path", value);
    EXPECT_EQ(value, L"");
}

TEST(SettingRead, WordComparisons) {
    SettingsDocument document =
        documentOf(L"[Application]\r\nApplication Type=service\r\nOutput Append=Yes\r\nFailure Check=YES\r\n");
    EXPECT_TRUE(settingIs(document, L"Application", L"Application Type", L"service"));
    // Exact words: letter case counts, and so does anything else.
    EXPECT_FALSE(settingIs(document, L"Application", L"Output Append", L"yes"));
    // The whole value must match; a leading part such as serv for service is not enough.
    EXPECT_FALSE(settingIs(document, L"Application", L"Application Type", L"serv"));
    EXPECT_FALSE(settingIs(document, L"Application", L"Absent", L"yes"));
    // An absent key reads as empty text and therefore equals the empty word.
    EXPECT_TRUE(settingIs(document, L"Application", L"Absent", L""));

    // Unlike settingIs, this check ignores letter case: Yes and YES both count, while an absent
    // key counts as no.
    EXPECT_TRUE(isYesSetting(document, L"Application", L"Output Append"));
    EXPECT_TRUE(isYesSetting(document, L"Application", L"Failure Check"));
    EXPECT_FALSE(isYesSetting(document, L"Application", L"Application Type"));
    EXPECT_FALSE(isYesSetting(document, L"Application", L"Absent"));
}
