/*
 * Turns settings text into enciphered bytes and back. Enciphering lays the text out as UTF-16LE
 * and then runs RC4 over it; deciphering takes the same two steps in reverse. Each call derives
 * the key again and starts a new key stream, so a buffer must be passed whole, not in pieces.
 */
#include "settings/settings_cipher.h"

#include "settings/md5.h"
#include "settings/rc4.h"

Rc4Key baseProviderRc4Key(const std::string& passphrase) {
    Md5Digest digest = md5Digest(passphrase);
    Rc4Key key = {};
    for (int i = 0; i < 5; ++i) key[i] = digest[i];
    return key;
}

void applySettingsCipher(std::vector<std::uint8_t>& bytes, const std::string& passphrase) {
    Rc4Key key = baseProviderRc4Key(passphrase);
    // All 16 bytes go in, zeros included: the RC4 key schedule depends on the key length, so five
    // bytes alone would give another stream.
    Rc4 cipher(key.data(), key.size());
    cipher.apply(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> utf16LeBytes(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(std::uint8_t(unit & 0xFF));
        bytes.push_back(std::uint8_t(unit >> 8));
    }
    return bytes;
}

std::u16string utf16LeText(const std::vector<std::uint8_t>& bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Written as i + 1 < size because size - 1 would wrap around for an empty buffer.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

std::vector<std::uint8_t> encipherText(const std::u16string& text, const std::string& passphrase) {
    std::vector<std::uint8_t> bytes = utf16LeBytes(text);
    applySettingsCipher(bytes, passphrase);
    return bytes;
}

std::u16string decipherBytes(std::vector<std::uint8_t> bytes, const std::string& passphrase) {
    applySettingsCipher(bytes, passphrase);
    return utf16LeText(bytes);
}
