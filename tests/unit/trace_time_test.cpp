#include <gtest/gtest.h>

#include "platform/trace.h"

// Fields in SYSTEMTIME order: year, month, weekday, day, hour, minute, second, milliseconds.
TEST(TraceTimestamp, PadsEveryFieldToItsWidth) {
    const struct {
        unsigned short fields[8];
        const wchar_t* text;
    } cases[] = {
        {{2026, 12, 2, 15, 14, 2, 3, 125}, L"2026-12-15 14:02:03.125 "},
        {{2027, 1, 5, 1, 0, 0, 0, 0}, L"2027-01-01 00:00:00.000 "},
        {{999, 9, 0, 9, 9, 9, 9, 9}, L"0999-09-09 09:09:09.009 "},
        {{2026, 6, 6, 30, 23, 59, 59, 999}, L"2026-06-30 23:59:59.999 "},
    };
    for (const auto& c : cases) EXPECT_EQ(traceTimestamp(c.fields), c.text);
}
