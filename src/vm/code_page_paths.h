#pragma once
// VM options are narrow text in the thread's code page. A path with a
// character that the code page lacks would reach the VM with "?" in it and
// name nothing; its short (8.3) form, where the file system has one, names
// the same file in characters the code page can carry. Only path lists are
// treated so (class path, native library path): free parameters are text.
#include <string>

using TextCheck = bool (*)(const std::wstring& text);
using PathMapping = std::wstring (*)(const std::wstring& path);

// The ";"-separated path list with every entry that fails `carried`
// replaced by `shortForm` of it (which gives the entry unchanged when the
// path has no short form). Separators and empty entries stay as they are.
std::wstring withCarriablePaths(const std::wstring& list, TextCheck carried, PathMapping shortForm);
