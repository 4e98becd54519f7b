#pragma once
// Path texts: long-path prefixes and the components of a path.
#include <string>
#include <vector>

// First four characters are exactly "\\?\".
bool hasLongPathPrefix(const std::wstring& path);
// A network path as the shell's UNC test sees it: two leading backslashes
// not followed by "?", or the long-path network prefix "\\?\UNC\".
bool isNetworkPath(const std::wstring& path);
// Paths of 260 characters or more get "\\?\" in front, network paths
// "\\?\UNC\" in place of their leading backslashes; shorter paths and paths
// that already carry a prefix stay as they are.
std::wstring withLongPathPrefix(const std::wstring& path);
// The same with the caller's network test (the system's UNC test on Windows).
std::wstring withLongPathPrefix(const std::wstring& path, bool network);
// Absolute: a drive letter and ":", or "\" followed by "\" or ":".
bool isAbsolutePathText(const std::wstring& path);
// A folder named from the root: a drive letter, ":" and a backslash or
// slash, a network path with a server name, or a long-path prefix and
// more. "C:x", "\\x" and "x" name a folder by the current drive or folder,
// which the caller does not choose.
bool isFullFolderPath(const std::wstring& path);
// The root (with any long-path prefix) followed by the folder and file
// components; doubled backslashes give empty components.
void splitPathComponents(const std::wstring& path, std::vector<std::wstring>& components);
