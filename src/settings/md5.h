#pragma once
// MD5 message digest (RFC 1321). The embedding tool derives the settings key
// from it exactly as the base cryptographic provider does.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest md5Digest(const void* data, std::size_t size);
inline Md5Digest md5Digest(const std::string& bytes) { return md5Digest(bytes.data(), bytes.size()); }
