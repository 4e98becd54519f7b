#pragma once
#include <string>

// The value of an environment variable; false when it is not set.
bool variableValue(const std::wstring& name, std::wstring& value);
