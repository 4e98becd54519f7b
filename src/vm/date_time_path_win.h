#pragma once
// The date/time picture of an output path, formatted for the user's locale.
#include <windows.h>

#include <string>

// Date runs through GetDateFormatW, time runs through GetTimeFormatW, each once.
// The launcher writes in the user's locale; tests name others.
std::wstring expandDateTimeInPath(const std::wstring& path, const SYSTEMTIME& time,
                                  LCID locale = LOCALE_USER_DEFAULT);
