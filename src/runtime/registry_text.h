#pragma once
#include <windows.h>

#include <string>

// A string value of an open key, read without trusting the stored size or
// terminator: the text ends at the first NUL or at the stored size,
// whichever comes first. REG_EXPAND_SZ is expanded. False for other types,
// missing values and texts too long to be a path.
bool readRegistryText(HKEY key, const wchar_t* valueName, std::wstring& text);
