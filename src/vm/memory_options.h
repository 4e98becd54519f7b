#pragma once
// Heap and stack sizes written relative to the machine ("-Xmx25P:256:768",
// "-Xms10T") and the launcher thread's stack size taken from "-Xss".
// The memory figures are passed in, so the arithmetic needs no system call.
#include <cstdint>
#include <string>
#include <vector>

// What the system reports at launch, in bytes.
struct MemoryFigures {
    uint64_t totalPhysical = 0;     // base of the "P" suffix
    uint64_t availableVirtual = 0;  // base of the "T" suffix
};
using MemoryFiguresReader = MemoryFigures (*)();

struct NumberList {
    size_t start = 0;                // index of the first digit or ":"
    std::vector<uint32_t> numbers;   // empty when there is no digit or ":"
    bool overflowed = false;         // some number wrapped while its digits accumulated
};

// Unsigned numbers separated by ":", from the first digit or ":" on, up to
// the text's last character when that is a suffix or unit letter (a last
// digit belongs to the numbers). Other characters are skipped; numbers
// accumulate in 32 bits.
NumberList parseNumberList(const std::wstring& text);

// "-Xms", "-Xmx" or "-Xss" (exact case) with a percentage suffix: "P"/"p"
// (of the physical memory) or "T"/"t" (of the free address space), written
// last (-Xmx50P, -Xmx25:256:768P) or right behind the percentage when a
// minimum or maximum follows (-Xmx25P:256:768).
bool isPercentMemoryOption(const std::wstring& token);

// Rewrites a percentage token into the option name, the size in kilobytes
// and "K": percentage of the base, then the maximum and the minimum (in MB)
// applied in that order, so a minimum above the maximum wins. Sizes beyond
// 32 bits stay at the largest 32-bit size.
void applyMemoryPercentage(std::wstring& token, const MemoryFigures& memory);

// The stack size in bytes given by a token that begins with "-Xss": one
// number with an optional unit "K", "M" or "G" (any case). 0 (the runtime's
// default) when the value is not one number or the size does not fit in 32
// bits.
uint32_t readThreadStackSize(const std::wstring& token);
