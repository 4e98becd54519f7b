#pragma once
// The cipher of the embedded settings resources, written out so that the
// embedding tool needs no CryptoAPI. The launcher deciphers with the base
// cryptographic provider: an MD5 hash of the passphrase bytes, CryptDeriveKey
// with CALG_RC4 and no flags, then RC4. The Windows tests hold the two equal.
//
// Texts are UTF-16 code units (char16_t) on every platform; on the resource
// side they are UTF-16LE bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Rc4Key = std::array<std::uint8_t, 16>;

// The provider's default RC4 key is 40 bits long: the first five bytes of the
// MD5 digest, followed by eleven zero bytes of salt, make the 16-byte key.
Rc4Key baseProviderRc4Key(const std::string& passphrase);

// Enciphers or deciphers the bytes in place (RC4 is symmetric).
void applySettingsCipher(std::vector<std::uint8_t>& bytes, const std::string& passphrase);

std::vector<std::uint8_t> utf16LeBytes(const std::u16string& text);
// Two bytes per code unit, little-endian; a last odd byte is ignored.
std::u16string utf16LeText(const std::vector<std::uint8_t>& bytes);

// The resource bytes for a text: its UTF-16LE bytes, enciphered.
std::vector<std::uint8_t> encipherText(const std::u16string& text, const std::string& passphrase);
// The text of resource bytes, as the launcher reads it.
std::u16string decipherBytes(std::vector<std::uint8_t> bytes, const std::string& passphrase);
