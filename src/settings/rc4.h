#pragma once
// The RC4 stream cipher. Enciphering and deciphering are the same operation:
// the data is combined with the key stream by exclusive or.
#include <cstddef>
#include <cstdint>

class Rc4 {
public:
    // keySize from 1 to 256 bytes.
    Rc4(const std::uint8_t* key, std::size_t keySize);
    // Continues the key stream where the previous call left it.
    void apply(std::uint8_t* data, std::size_t size);

private:
    std::uint8_t state_[256];
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
};
