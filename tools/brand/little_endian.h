#pragma once
// Little-endian numbers inside a byte string, as Windows images, icons and
// resources store them. The caller has checked that the bytes are there.
#include <cstddef>
#include <cstdint>
#include <string>

inline std::uint32_t readU16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}
inline std::uint32_t readU32(const std::string& bytes, std::size_t at) {
    return readU16(bytes, at) | readU16(bytes, at + 2) << 16;
}
inline void writeU16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void writeU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    writeU16(bytes, at, value & 0xFFFF);
    writeU16(bytes, at + 2, value >> 16);
}
