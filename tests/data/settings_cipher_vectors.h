#pragma once
// Passphrase, plain bytes and the bytes the base cryptographic provider
// enciphers them to (MD5 of the passphrase, CryptDeriveKey CALG_RC4 with no
// flags, CryptEncrypt). The native tests hold the portable cipher to these;
// the Windows tests hold CryptoAPI to them.
struct SettingsCipherVector {
    const char* passphrase;
    const char* plain;
    const char* encipheredHex;
};

inline constexpr SettingsCipherVector kSettingsCipherVectors[] = {
    {"abc", "Plaintext", "2cbe8982052ca0ae5e"},
    {"", "Plaintext", "52f91b4b62d2719995"},
    {"{6F1C52A4-0B7E-4D39-9C51-2E8A7D3B1F60}", "Plaintext", "3760f04ca81cea5405"},
};
