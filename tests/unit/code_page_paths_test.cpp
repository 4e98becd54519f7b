// Path lists narrowed to a code page: entries the code page cannot carry
// take their short form; everything else stays exactly as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vm/code_page_paths.h"

namespace {

// A code page of plain ASCII, and a file system that knows two short names.
bool asciiOnly(const std::wstring& text) {
    for (wchar_t c : text) {
        if (c > 0x7F) return false;
    }
    return true;
}

int shortFormCalls = 0;
std::wstring knownShortForm(const std::wstring& path) {
    ++shortFormCalls;
    static const std::map<std::wstring, std::wstring> known = {
        {L"C:\\Åpp\\lib\\a.jar", L"C:\\PP~1\\lib\\a.jar"},
        {L"C:\\Åpp\\", L"C:\\PP~1\\"},
    };
    auto it = known.find(path);
    return it == known.end() ? path : it->second;
}

class CarriablePaths : public ::testing::Test {
protected:
    void SetUp() override { shortFormCalls = 0; }
    std::wstring carried(const std::wstring& list) { return withCarriablePaths(list, asciiOnly, knownShortForm); }
};

TEST_F(CarriablePaths, ACarriedListIsLeftAloneWithoutLookingUpShortForms) {
    EXPECT_EQ(carried(L"C:\\App\\a.jar;C:\\App\\lib\\b.jar;"), L"C:\\App\\a.jar;C:\\App\\lib\\b.jar;");
    EXPECT_EQ(carried(L""), L"");
    EXPECT_EQ(shortFormCalls, 0);
}

TEST_F(CarriablePaths, OnlyEntriesOutsideTheCodePageTakeTheirShortForm) {
    EXPECT_EQ(carried(L"C:\\Åpp\\lib\\a.jar;C:\\App\\b.jar;"), L"C:\\PP~1\\lib\\a.jar;C:\\App\\b.jar;");
    EXPECT_EQ(shortFormCalls, 1);
}

TEST_F(CarriablePaths, SeparatorsAndEmptyEntriesStay) {
    EXPECT_EQ(carried(L";C:\\Åpp\\;;.;"), L";C:\\PP~1\\;;.;");
    EXPECT_EQ(carried(L"C:\\Åpp\\"), L"C:\\PP~1\\");
}

TEST_F(CarriablePaths, AnEntryWithoutShortFormStaysAsWritten) {
    EXPECT_EQ(carried(L"C:\\Ünknown\\x.jar;C:\\Åpp\\"), L"C:\\Ünknown\\x.jar;C:\\PP~1\\");
}

}  // namespace
