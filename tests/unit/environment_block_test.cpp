// Taking one variable out of the environment a child process is given.
#include <gtest/gtest.h>

#include "platform/environment_block.h"

namespace {

std::wstring block(std::initializer_list<const wchar_t*> entries) {
    std::wstring out;
    for (const wchar_t* e : entries) (out += e) += L'\0';
    if (out.empty()) out += L'\0';
    return out + L'\0';
}

TEST(EnvironmentBlock, EveryEntryOfTheNameGoesWhateverItsCase) {
    const struct {
        std::wstring in;
        std::wstring out;
    } cases[] = {
        {block({L"=C:=C:\\app", L"LX_TRACE=C:\\t.txt", L"Path=C:\\w"}), block({L"=C:=C:\\app", L"Path=C:\\w"})},
        {block({L"lx_trace=a", L"A=1", L"Lx_Trace=b"}), block({L"A=1"})},
        {block({L"LX_TRACE=only"}), block({})},
        {block({}), block({})},
        // Longer or shorter names, and the name as a value, stay.
        {block({L"LX_TRACE2=x", L"LX_TRAC=y", L"X=LX_TRACE=z", L"LX_TRACE"}),
         block({L"LX_TRACE2=x", L"LX_TRAC=y", L"X=LX_TRACE=z", L"LX_TRACE"})},
        {block({L"LX_TRACE=", L"B=2"}), block({L"B=2"})},
    };
    for (const auto& c : cases) {
        std::wstring got = environmentBlockWithout(c.in.c_str(), L"LX_TRACE");
        EXPECT_EQ(got, c.out);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got.substr(got.size() - 2), std::wstring(2, L'\0'));
    }
}

}  // namespace
