// The portable cipher of the embedding tool against the base cryptographic
// provider that the launcher deciphers with: same digest, same key, same bytes.
#include <gtest/gtest.h>

#include <windows.h>
#include <wincrypt.h>

#include <string>
#include <vector>

#include "../data/settings_cipher_vectors.h"
#include "settings/md5.h"
#include "settings/settings_cipher.h"

namespace {

// Owns a provider context for one scope. CRYPT_VERIFYCONTEXT asks for a temporary context without
// a stored key container, so the tests need no keys in the user's profile. If the provider can't
// be acquired, get() gives 0.
class BaseProvider {
public:
    BaseProvider() {
        CryptAcquireContextW(&handle_, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT);
    }
    ~BaseProvider() {
        if (handle_) CryptReleaseContext(handle_, 0);
    }
    HCRYPTPROV get() const { return handle_; }

private:
    HCRYPTPROV handle_ = 0;
};

// Holds the MD5 hash object of a passphrase. The handle and the success of hashing are kept apart:
// when CryptHashData fails, the handle must still be destroyed, but get() gives 0 so that nobody
// goes on with a hash of nothing.
class Md5Hash {
public:
    Md5Hash(const BaseProvider& provider, const std::string& passphrase) {
        if (CryptCreateHash(provider.get(), CALG_MD5, 0, 0, &handle_))
            hashed_ = CryptHashData(handle_, reinterpret_cast<const BYTE*>(passphrase.data()),
                                    static_cast<DWORD>(passphrase.size()), 0);
    }
    ~Md5Hash() {
        if (handle_) CryptDestroyHash(handle_);
    }
    HCRYPTHASH get() const { return hashed_ ? handle_ : 0; }

private:
    HCRYPTHASH handle_ = 0;
    bool hashed_ = false;
};

class Rc4FromHash {
public:
    Rc4FromHash(const BaseProvider& provider, const Md5Hash& hash) {
        // Flags of 0 leave the key length to the provider, which for RC4 in the base provider is
        // 40 bits. Another provider may have a longer default and would derive a different key
        // from the same hash.
        CryptDeriveKey(provider.get(), CALG_RC4, hash.get(), 0, &handle_);
    }
    ~Rc4FromHash() {
        if (handle_) CryptDestroyKey(handle_);
    }
    HCRYPTKEY get() const { return handle_; }

private:
    HCRYPTKEY handle_ = 0;
};

Md5Digest cryptoApiMd5(const BaseProvider& provider, const std::string& passphrase) {
    Md5Hash hash(provider, passphrase);
    Md5Digest digest = {};
    // Goes in as the room in the buffer and comes back as the number of bytes written, which is
    // why it is compared again below.
    DWORD size = digest.size();
    EXPECT_TRUE(CryptGetHashParam(hash.get(), HP_HASHVAL, digest.data(), &size, 0)) << GetLastError();
    EXPECT_EQ(size, digest.size());
    return digest;
}

// What CryptEncrypt (or, with decrypt set, CryptDecrypt) makes of the data
// with the key derived from the passphrase, as one final block.
std::vector<std::uint8_t> cryptoApiCipher(const BaseProvider& provider, const std::string& passphrase,
                                          std::vector<std::uint8_t> data, bool decrypt = false) {
    // The order matters: the key is derived from the hash, and at the end of the scope the key is
    // destroyed first, then the hash. A new key for each call also starts the key stream from its
    // beginning.
    Md5Hash hash(provider, passphrase);
    Rc4FromHash key(provider, hash);
    EXPECT_NE(key.get(), 0u) << "no key: " << GetLastError();
    // With a null pointer CryptEncrypt would only report the size needed and encipher nothing.
    // reserve leaves size() alone, so the length passed below is still the true one.
    data.reserve(data.size() + 1);  // a valid pointer even for no data
    DWORD length = static_cast<DWORD>(data.size());
    BOOL done = decrypt ? CryptDecrypt(key.get(), 0, TRUE, 0, data.data(), &length)
                        : CryptEncrypt(key.get(), 0, TRUE, 0, data.data(), &length, static_cast<DWORD>(data.capacity()));
    EXPECT_TRUE(done) << GetLastError();
    EXPECT_EQ(length, data.size()) << "a stream cipher keeps the length";
    return data;
}

// Takes the data by value because the cipher works in place; the caller's plain bytes stay as they
// were.
std::vector<std::uint8_t> portableCipher(const std::string& passphrase, std::vector<std::uint8_t> data) {
    applySettingsCipher(data, passphrase);
    return data;
}

// Plain bytes of every value, from a fixed simple generator.
std::vector<std::uint8_t> sampleBytes(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after a short period.
        // Seed 1 becomes 1103527590, which shifted is 16838, and its low byte 198 is the first
        // sample.
        b = std::uint8_t(seed >> 16);
    }
    return bytes;
}

// MD5 appends at least one marker byte and 8 length bytes to fill blocks of 64: 55 bytes just fit
// one block (55 + 9 = 64), 56 need a second, and 200 take four.
const std::string kPassphrases[] = {
    "",
    "a",
    "abc",
    "{6F1C52A4-0B7E-4D39-9C51-2E8A7D3B1F60}",
    "Fixture passphrase, 7 words & signs!",
    "\xE4\xF6\xFC\xDF \x80\xFF",   // bytes of an ANSI code page, not UTF-8
    std::string(55, 'x'),         // the MD5 padding edges
    std::string(56, 'y'),
    std::string(200, 'z'),        // several MD5 blocks
};
// RC4 steps one of its indexes modulo 256, so 1001 and 4099 bytes carry it round several times,
// which 255 do not.
const std::size_t kSizes[] = {0, 1, 2, 3, 15, 16, 17, 255, 1001, 4099};

}  // namespace

class SettingsCipherAgainstCryptoApi : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running with a handle of 0.
    void SetUp() override { ASSERT_NE(provider.get(), 0u) << "no base provider: " << GetLastError(); }
    BaseProvider provider;
};

TEST_F(SettingsCipherAgainstCryptoApi, Md5DigestsAreEqual) {
    for (const std::string& passphrase : kPassphrases)
        EXPECT_EQ(md5Digest(passphrase), cryptoApiMd5(provider, passphrase)) << passphrase.size() << " bytes";
}

TEST_F(SettingsCipherAgainstCryptoApi, EnciphersToTheSameBytes) {
    unsigned seed = 1;
    for (const std::string& passphrase : kPassphrases) {
        for (std::size_t size : kSizes) {
            std::vector<std::uint8_t> plain = sampleBytes(size, seed++);
            std::vector<std::uint8_t> enciphered = cryptoApiCipher(provider, passphrase, plain);
            // Short data may come out unchanged: no bytes always do, and one byte does by chance
            // about once in 256. From 16 bytes on that is practically impossible.
            if (size >= 16) {
                EXPECT_NE(enciphered, plain);
            }
            EXPECT_EQ(portableCipher(passphrase, plain), enciphered)
                << "passphrase of " << passphrase.size() << " bytes, " << size << " bytes of data";
        }
    }
}

TEST_F(SettingsCipherAgainstCryptoApi, CryptDecryptReadsWhatTheToolWrites) {
    // Has letters beyond ASCII and a character that takes a surrogate pair, so both halves of
    // every UTF-16 unit count.
    const std::u16string text = u"[Application]\r\nMain Class=a.Grüße\r\nPath=\U0001D11E\r\n";
    for (const std::string& passphrase : kPassphrases) {
        std::vector<std::uint8_t> resource = encipherText(text, passphrase);
        EXPECT_EQ(utf16LeText(cryptoApiCipher(provider, passphrase, resource, true)), text) << passphrase;
    }
}

TEST_F(SettingsCipherAgainstCryptoApi, KnownVectorsHold) {
    for (const SettingsCipherVector& v : kSettingsCipherVectors) {
        std::string plain = v.plain;
        std::vector<std::uint8_t> enciphered = cryptoApiCipher(provider, v.passphrase, {plain.begin(), plain.end()});
        std::string hex;
        // Two digits and the terminating null; a byte never needs more, and 10 gives "0a".
        char pair[3];
        for (std::uint8_t b : enciphered) {
            wsprintfA(pair, "%02x", b);
            hex += pair;
        }
        EXPECT_EQ(hex, v.encipheredHex) << '"' << v.passphrase << '"';
    }
}
