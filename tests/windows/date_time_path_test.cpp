// The date/time picture of output paths, formatted by the locale functions.
#include "vm/date_time_path_win.h"

#include <gtest/gtest.h>

namespace {

SYSTEMTIME moment(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD milliseconds) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return time;
}

}  // namespace

TEST(ExpandDateTimeInPath, FillsTimeAndDatePicturesBetweenThePercents) {
    SYSTEMTIME time = moment(2021, 3, 3, 14, 5, 9, 0);
    EXPECT_EQ(expandDateTimeInPath(L"C:\\Logs\\out_%yyyyMMdd-HHmmss%.log", time), L"C:\\Logs\\out_20210303-140509.log");
    EXPECT_EQ(expandDateTimeInPath(L"C:\\Logs\\%yyyy%\\out.txt", time), L"C:\\Logs\\2021\\out.txt");
}

TEST(ExpandDateTimeInPath, MillisecondsHaveNoLeadingZeros) {
    EXPECT_EQ(expandDateTimeInPath(L"out_%HHmmssL%.txt", moment(2021, 3, 3, 9, 3, 7, 45)), L"out_09030745.txt");
    EXPECT_EQ(expandDateTimeInPath(L"out_%HHmmssL%.txt", moment(2021, 3, 3, 9, 3, 7, 312)), L"out_090307312.txt");
}

TEST(ExpandDateTimeInPath, PathsWithoutAPictureStayAsTheyAre) {
    SYSTEMTIME time = moment(2021, 3, 3, 14, 5, 9, 0);
    EXPECT_EQ(expandDateTimeInPath(L"C:\\Logs\\out.txt", time), L"C:\\Logs\\out.txt");
    EXPECT_EQ(expandDateTimeInPath(L"", time), L"");
    EXPECT_EQ(expandDateTimeInPath(L"out%.txt", time), L"out.txt");
}

// Formatted text is never read as a picture again: the "PM" of the time and
// the month name of the date stay as the locale writes them, in the user's
// locale (English on the rig) and in German.
TEST(ExpandDateTimeInPath, KeepsFormattedTextOfTheLocale) {
    SYSTEMTIME time = moment(2021, 3, 3, 14, 5, 9, 0);
    const wchar_t picture[] = L"out_%hh:mm tt, MMMM dddd yyyy%.log";
    ASSERT_EQ(GetUserDefaultLCID(), 0x0409u) << "the rig runs in English";
    EXPECT_EQ(expandDateTimeInPath(picture, time), L"out_02:05 PM, March Wednesday 2021.log");
    EXPECT_EQ(expandDateTimeInPath(picture, time, 0x0409), L"out_02:05 PM, March Wednesday 2021.log");
    EXPECT_EQ(expandDateTimeInPath(picture, time, 0x0407), L"out_02:05 PM, M\u00e4rz Mittwoch 2021.log");
    EXPECT_EQ(expandDateTimeInPath(L"%HH:mm 'Uhr,' d. MMMM%", time, 0x0407), L"14:05 Uhr, 3. M\u00e4rz");
}

TEST(ExpandDateTimeInPath, PicturesTooLongForTheBufferKeepTheirText) {
    SYSTEMTIME time = moment(2021, 3, 3, 14, 5, 9, 312);
    std::wstring x300(300, L'x');
    EXPECT_EQ(expandDateTimeInPath(L"out_%" + x300 + L"%.txt", time), L"out_" + x300 + L".txt");
    std::wstring dddd;
    for (int i = 0; i < 80; ++i) dddd += L"dddd";
    EXPECT_EQ(expandDateTimeInPath(L"%" + dddd + L"%", time), dddd);
    // A short picture whose text would not fit: 50 weekday names.
    std::wstring days;
    for (int i = 0; i < 50; ++i) days += L"dddd ";
    EXPECT_EQ(expandDateTimeInPath(L"%" + days + L"%", time), days);
    std::wstring filled;
    for (int i = 0; i < 200; ++i) filled += L"312";
    EXPECT_EQ(expandDateTimeInPath(L"%" + std::wstring(200, L'L') + L"%", time), filled);
}
