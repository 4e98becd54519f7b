#include "runtime/pe_machine.h"

namespace {
// The cast keeps the top byte from being shifted into the sign bit of an int.
uint32_t little32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr size_t kDosHeaderSize = 64;
constexpr size_t kNtHeaderOffsetField = 0x3C;  // e_lfanew
}  // namespace

const wchar_t* machineName(uint16_t machine) {
    switch (machine) {
    case kMachineI386: return L"x86";
    case kMachineAmd64: return L"x64";
    case kMachineArm64: return L"arm64";
    default: return L"other";
    }
}

bool peMachineOf(const uint8_t* image, size_t size, uint16_t& machine) {
    if (image == nullptr || size < kDosHeaderSize) return false;
    if (image[0] != 'M' || image[1] != 'Z') return false;
    // Comes from the file and can be any 32-bit value. In 256 bytes, 250 is the last offset
    // accepted.
    uint32_t ntOffset = little32(image + kNtHeaderOffsetField);
    // Signature (4 bytes) and the machine field (2 bytes) must be inside.
    if (ntOffset > size || size - ntOffset < 6) return false;
    const uint8_t* nt = image + ntOffset;
    if (nt[0] != 'P' || nt[1] != 'E' || nt[2] != 0 || nt[3] != 0) return false;
    machine = little16(nt + 4);
    return true;
}
