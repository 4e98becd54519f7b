#pragma once
// The machine type of a Windows executable image, read from its headers.
#include <cstddef>
#include <cstdint>

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kMachineAmd64 = 0x8664;

// False unless the bytes hold a DOS header ("MZ") whose NT headers ("PE\0\0")
// lie inside them; then the file header's machine field.
bool peMachineOf(const uint8_t* image, size_t size, uint16_t& machine);
