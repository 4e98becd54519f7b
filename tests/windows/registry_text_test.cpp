// Registry string values as the runtime search reads them: the text up to
// the first NUL counts, whatever the stored value holds after it.
#include "runtime/registry_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test works on its own key under HKEY_CURRENT_USER. The process id in the name keeps test
// processes that run at the same time apart, and key_ stays open from SetUp to TearDown.
class RegistryText : public testing::Test {
protected:
    void SetUp() override {
        path_ = L"Software\\LauncherTests\\RegistryText" + std::to_wstring(GetCurrentProcessId());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    // Stores the characters as they are, NULs included, with a final NUL.
    void store(const std::wstring& value, DWORD type = REG_SZ) {
        // The size is in bytes and counts the final NUL: three characters are stored as (3 + 1) *
        // 2 = 8 bytes. Because it comes from size(), NULs inside the value do not shorten it.
        ASSERT_EQ(RegSetValueExW(key_, L"JavaHome", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                 DWORD((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    std::wstring path_;
    HKEY key_ = nullptr;
};

TEST_F(RegistryText, TextBeforeTheFirstNulCountsHoweverLongTheRest) {
    struct Case {
        const char* name;
        size_t filler;
    };
    // The filler counts characters of two bytes, so 70 * 1024 of them take 143360 bytes.
    for (const Case& c : {Case{"short rest", 10}, Case{"rest over 64 KiB", 70 * 1024}, Case{"rest of 1 MiB", 1 << 20}}) {
        // The NUL is added as a character of its own; inside the literal it would end the text
        // there.
        std::wstring value = std::wstring(L"C:\\Java\\jre") + L'\0' + std::wstring(c.filler, L'x');
        store(value);
        // The old content must be replaced, not added to.
        std::wstring text = L"left over";
        EXPECT_TRUE(readRegistryText(key_, L"JavaHome", text)) << c.name;
        EXPECT_EQ(text, L"C:\\Java\\jre") << c.name;
    }
}

TEST_F(RegistryText, ExpandableTextIsCutAtItsNulToo) {
    SetEnvironmentVariableW(L"REGISTRY_TEXT_BASE", L"C:\\Base");
    // The rest consists of percent signs, so expanding beyond the NUL would show in the result.
    store(std::wstring(L"%REGISTRY_TEXT_BASE%\\jre") + L'\0' + std::wstring(70 * 1024, L'%'), REG_EXPAND_SZ);
    std::wstring text;
    EXPECT_TRUE(readRegistryText(key_, L"JavaHome", text));
    EXPECT_EQ(text, L"C:\\Base\\jre");
}

TEST_F(RegistryText, TextTooLongForAPathIsRefused) {
    std::wstring text = L"unchanged";
    // 32767 characters are the longest text accepted. One more is refused even though a short path
    // follows the NUL, and the caller's string then keeps its content.
    store(std::wstring(32767, L'a'));
    EXPECT_TRUE(readRegistryText(key_, L"JavaHome", text));
    EXPECT_EQ(text.size(), 32767u);
    store(std::wstring(32768, L'a') + L'\0' + L"C:\\Java");
    text = L"unchanged";
    EXPECT_FALSE(readRegistryText(key_, L"JavaHome", text));
    EXPECT_EQ(text, L"unchanged");
}

TEST_F(RegistryText, OtherTypesAndMissingValuesAreRefused) {
    DWORD number = 7;
    // A number is stored under the very name that is read, so the type alone causes the first
    // refusal.
    ASSERT_EQ(RegSetValueExW(key_, L"JavaHome", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    std::wstring text = L"unchanged";
    EXPECT_FALSE(readRegistryText(key_, L"JavaHome", text));
    EXPECT_FALSE(readRegistryText(key_, L"Missing", text));
    EXPECT_EQ(text, L"unchanged");
}

}  // namespace
