/*
 * Reads a variable in two calls, one for the size and one for the text.
 */
#include <windows.h>

#include "platform/environment_variable.h"

bool variableValue(const std::wstring& name, std::wstring& value) {
    if (name.empty()) return false;
    DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);  // counts the terminating zero
    // A variable set to an empty text still needs 1, for its zero.
    if (needed == 0) return false;
    value.assign(needed, L'\0');
    DWORD length = GetEnvironmentVariableW(name.c_str(), &value[0], needed);
    // A successful call leaves the zero out of its count, so a length of `needed` or more means
    // the value grew between the calls.
    if (length >= needed) return false;
    value.resize(length);
    return true;
}
