#include "program_start.h"

#include <cstddef>

extern "C" {
using Function = void (*)();
extern Function __CTOR_LIST__[];
}

namespace {
// A static table: the rig's programs register a handful of destructors.
constexpr int kMostExitFunctions = 256;
Function exitFunctions[kMostExitFunctions];
int exitFunctionCount = 0;
}  // namespace

// The programs' own atexit: msvcrt's would run a DLL's destructors after the
// DLL is gone, and an exe's from tables that its start-up code never built.
extern "C" int atexit(Function function) {
    if (exitFunctionCount == kMostExitFunctions) return -1;
    exitFunctions[exitFunctionCount++] = function;
    return 0;
}

namespace arm64_start {

void runConstructors() {
    // The list starts with its length, or -1 when a null entry ends it.
    std::size_t count = reinterpret_cast<std::size_t>(__CTOR_LIST__[0]);
    if (count == std::size_t(-1))
        for (count = 0; __CTOR_LIST__[count + 1] != nullptr; ++count) {
        }
    for (std::size_t i = count; i >= 1; --i) __CTOR_LIST__[i]();
}

void runExitFunctions() {
    while (exitFunctionCount > 0) exitFunctions[--exitFunctionCount]();
}

}  // namespace arm64_start
