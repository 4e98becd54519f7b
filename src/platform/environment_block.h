#pragma once
// Environment blocks as CreateProcessW takes them: "NAME=value" entries,
// each ended by a NUL, the block ended by one more.
#include <string>

// The block with every entry of the variable `name` left out (names compared
// without regard to the case of ASCII letters, as Windows does). `block`
// ends with its double NUL; so does the result.
std::wstring environmentBlockWithout(const wchar_t* block, const std::wstring& name);
