#pragma once
// How the names of the settings files are formed from a program path.
#include <string>

// The path up to and including its last ".", then "ini". False when the
// path holds no "." (the "." may belong to a folder name).
bool iniPathFor(const std::wstring& programPath, std::wstring& iniPath);

// The file name of the per-user settings file: the program's file name with
// its extension replaced by ".ini" (".ini" appended when it has none).
std::wstring userSettingsFileName(const std::wstring& programPath);

// "Product Name" as a folder name: the characters \ ? " | > < : / * removed.
std::wstring productFolderName(const std::wstring& productName);
