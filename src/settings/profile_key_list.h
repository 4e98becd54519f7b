#pragma once
// Name lists, such as a file's section names, as the profile functions fill
// them.
#include <cstddef>
#include <string>
#include <vector>

// The names in a list of NUL-terminated names, `count` characters long, as
// the profile functions fill it (a last name may lack its NUL).
void splitNameList(const wchar_t* list, std::size_t count, std::vector<std::wstring>& names);
