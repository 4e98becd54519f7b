#pragma once
// Fuzz input bytes as a wide text: each pair of bytes is one UTF-16 code unit
// (little-endian), as the launcher's texts are on Windows. A last odd byte
// is dropped.
#include <cstddef>
#include <cstdint>
#include <string>

inline std::wstring wideTextOf(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    return text;
}

// Stops the run with a crash that libFuzzer reports, keeping the input.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) __builtin_trap(); \
    } while (0)
