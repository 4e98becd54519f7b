// Force-included into GoogleTest's own sources. GoogleTest copies every
// failure and skip message to OutputDebugStringA; in a 32-bit program under
// Wine and qemu the exception that carries the text to a debugger crashes the
// process once Wine has caught it, so a skip or a failure would end the whole
// test program. The messages still reach the console.
#pragma once
#include <windows.h>

inline void gtestConsoleOnly(const char*) {}
#define OutputDebugStringA gtestConsoleOnly
