#pragma once
// The key names of a settings file's section, as the profile functions list
// them. A key that the file does not hold reads as the empty text, so a read
// of it need not open the file again; each profile read opens the file.
#include <cstddef>
#include <string>
#include <vector>

// The names in a list of NUL-terminated names, `count` characters long, as
// the profile functions fill it (a last name may lack its NUL).
void splitNameList(const wchar_t* list, std::size_t count, std::vector<std::wstring>& names);

// Whether reading `wanted` could find one of the listed keys (or, for a
// list of section names, the listed sections). Names are
// compared as the profile functions compare them in ASCII, without regard
// to letter case; a name beyond ASCII always could, as the systems' case
// rules differ there.
bool keyListMayHold(const std::vector<std::wstring>& keys, const std::wstring& wanted);
