#pragma once
// The date/time picture of an output path, formatted for the user's locale.
#include <windows.h>

#include <string>

// Time pictures first (GetTimeFormatW), then date pictures (GetDateFormatW).
std::wstring expandDateTimeInPath(const std::wstring& path, const SYSTEMTIME& time);
