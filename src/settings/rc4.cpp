/*
 * The key shuffles a table of the 256 byte values; apply keeps shuffling it while drawing one key
 * stream byte per data byte, in place.
 */
#include "settings/rc4.h"

#include <utility>

Rc4::Rc4(const std::uint8_t* key, std::size_t keySize) {
    for (int n = 0; n < 256; ++n) state_[n] = std::uint8_t(n);
    std::uint8_t j = 0;
    for (int n = 0; n < 256; ++n) {
        // The modulus repeats a short key; the cast wraps j at 256.
        j = std::uint8_t(j + state_[n] + key[n % keySize]);
        std::swap(state_[n], state_[j]);
    }
}

void Rc4::apply(std::uint8_t* data, std::size_t size) {
    for (std::size_t n = 0; n < size; ++n) {
        i_ = std::uint8_t(i_ + 1);
        j_ = std::uint8_t(j_ + state_[i_]);
        std::swap(state_[i_], state_[j_]);
        data[n] ^= state_[std::uint8_t(state_[i_] + state_[j_])];
    }
}
