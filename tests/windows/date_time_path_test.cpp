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
