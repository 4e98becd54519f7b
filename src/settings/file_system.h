#pragma once
// Small file-system operations over the Windows file functions, aware of
// paths longer than the classic 260-character limit.
#include <windows.h>

#include <string>

#include "platform/owned_handle.h"
#include "settings/path_text.h"

class FileFinder {
public:
    // Absent name means "*.*". Paths of 260 characters or more are searched
    // with a long-path prefix; 32767 or more fail at once.
    bool findFile(const std::wstring& name = L"*.*");

    FindHandle findHandle;
    WIN32_FIND_DATAW findData{};
    bool found = false;
    std::wstring root;  // full path of the folder that holds the entry found
};

bool fileExists(const std::wstring& path);
bool pathExists(const std::wstring& path);
// Creates the folders that lead to a file; 0 or the first real error code.
unsigned long createFoldersForFile(const std::wstring& filePath);
bool removeFolder(const std::wstring& folder);
