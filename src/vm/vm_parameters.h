#pragma once
// The free-form "Virtual Machine Parameters": split at spaces outside double
// quotes, quotes removed, memory sizes rewritten.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/memory_options.h"

// The index of the first space at or after `start` that is not inside a
// double-quoted span; the text's length when there is none.
size_t nextParameterEnd(const std::wstring& text, size_t start);

// Removes each pair of grouping quotes and keeps what they enclose. A quote
// doubled at the end of a span closes it and leaves one quote behind; an
// unmatched quote stays.
void removeQuotes(std::wstring& text);

// Appends the parameter tokens of the text, in order; runs of spaces
// separate them, so no token is empty. Quotes are left in the tokens.
void splitVmParameters(const std::wstring& text, std::vector<std::wstring>& tokens);

// One token on its way to the VM: quotes removed, a percentage size
// rewritten (the memory figures are read at that moment), a "-Xss" value
// taken as the launcher thread's stack size (the last one wins); then
// appended to the list. Every token is passed on, "-Xss" ones included.
void addVmParameter(std::wstring token, std::vector<std::wstring>& options, uint32_t& threadStackSize,
                    MemoryFiguresReader readMemory);
