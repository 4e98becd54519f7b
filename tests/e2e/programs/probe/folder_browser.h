#pragma once
// Picking a folder in another process's folder browser (SHBrowseForFolder).
#include <windows.h>

#include <string>

// Selects the folder in the browser, as a user clicking through the tree
// would, and confirms it with OK. False with a reason when it cannot.
bool pickFolderInBrowser(HWND browser, const std::wstring& folder, std::wstring& error);
