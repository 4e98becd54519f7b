#pragma once
#include <string>
#include <vector>

// Index of the first element equal to the text (exact, case included), or -1.
int findArgument(const std::vector<std::wstring>& list, const std::wstring& text);
