#pragma once
// The machine type of a Windows executable image, read from its headers.
#include <cstddef>
#include <cstdint>

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kMachineArm64 = 0xAA64;

// "x86", "x64", "arm64", or "other" for any other machine type.
const wchar_t* machineName(uint16_t machine);

// False unless the bytes hold a DOS header ("MZ") whose NT headers ("PE\0\0")
// lie inside them; then the file header's machine field.
bool peMachineOf(const uint8_t* image, size_t size, uint16_t& machine);
