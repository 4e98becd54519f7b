/*
 * Checks the settings cipher from the bottom up: MD5, then RC4, then the key made from a
 * passphrase, then whole texts. The layers feed each other: the passphrase is hashed, part of the
 * digest becomes the RC4 key, and the key stream is XORed over the UTF-16LE bytes of the text.
 * When several tests fail at once, the first one from the top is therefore the place to start.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../data/settings_cipher_vectors.h"
#include "settings/md5.h"
#include "settings/rc4.h"
#include "settings/settings_cipher.h"

namespace {

// Takes any container of byte-sized elements, so digests, keys, vectors and strings are all
// compared as readable text.
template <typename Bytes>
std::string hex(const Bytes& bytes) {
    std::string text;
    char pair[3];
    for (auto b : bytes) {
        // The cast to unsigned char comes first because a negative char would widen to ffffffe4
        // for 0xe4, and the three-character buffer would keep only its leading ff.
        std::snprintf(pair, sizeof pair, "%02x", unsigned(static_cast<unsigned char>(b)));
        text += pair;
    }
    return text;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(Md5, GivesTheDigestsOfRfc1321) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(hex(md5Digest(c.message)), c.digest) << '"' << c.message << '"';
}

TEST(Md5, PadsCorrectlyAroundTheBlockBoundaries) {
    // Lengths 55, 56, 63, 64 and 65 put the length field in the first or the
    // second padding block; digests as md5sum gives them.
    const std::pair<std::size_t, const char*> cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (const auto& [size, digest] : cases)
        EXPECT_EQ(hex(md5Digest(std::string(size, 'a'))), digest) << size << " bytes";
}

TEST(Rc4, GivesTheKeyStreamOfRfc6229ForA40BitKey) {
    const std::uint8_t key[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    // Applying the cipher to zeros leaves the bare key stream, since XOR with 0 changes nothing.
    // 4112 bytes reach just to the end of the last 16 checked, at offset 4096.
    std::vector<std::uint8_t> stream(4112, 0);
    Rc4(key, sizeof key).apply(stream.data(), stream.size());
    auto at = [&](std::size_t offset) {
        return hex(std::vector<std::uint8_t>(stream.begin() + offset, stream.begin() + offset + 16));
    };
    EXPECT_EQ(at(0), "b2396305f03dc027ccc3524a0a1118a8");
    EXPECT_EQ(at(16), "6982944f18fc82d589c403a47a0d0919");
    EXPECT_EQ(at(240), "28cb1132c96ce286421dcaadb8b69eae");
    EXPECT_EQ(at(256), "1cfcf62b03eddb641d77dfcf7f8d8c93");
    EXPECT_EQ(at(4096), "ff25b58995996707e51fbdf08b34d875");
}

TEST(Rc4, KeepsTheStreamGoingAcrossCallsAndTakesLongKeys) {
    const std::uint8_t key[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                  0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
    std::vector<std::uint8_t> stream(32, 0);
    Rc4 cipher(key, sizeof key);
    cipher.apply(stream.data(), 5);  // in pieces: the stream must not restart
    cipher.apply(stream.data() + 5, 27);
    EXPECT_EQ(hex(stream), "9ac7cc9a609d1ef7b2932899cde41b97"   // RFC 6229, 128-bit key
                           "5248c4959014126a6e8a84f11d1a9e1c");
}

TEST(Rc4, EnciphersTheClassicExamples) {
    struct Case {
        std::string key, plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = bytesOf(c.plain);
        // The cipher works in place, so data holds the enciphered bytes afterwards; the key is
        // used without a terminating zero.
        Rc4(reinterpret_cast<const std::uint8_t*>(c.key.data()), c.key.size()).apply(data.data(), data.size());
        EXPECT_EQ(hex(data), c.cipher) << c.key;
    }
}

TEST(SettingsCipher, KeyIsFiveDigestBytesThenElevenZeros) {
    // 900150983c are the first five bytes of the MD5 digest of abc. The zeros belong to the key:
    // RC4 mixes in its length, so five bytes alone would give another stream.
    EXPECT_EQ(hex(baseProviderRc4Key("abc")), "900150983c0000000000000000000000");
    EXPECT_EQ(hex(baseProviderRc4Key("")), "d41d8cd98f0000000000000000000000");
}

TEST(SettingsCipher, EnciphersAsTheBaseProviderDoes) {
    for (const SettingsCipherVector& v : kSettingsCipherVectors) {
        std::vector<std::uint8_t> data = bytesOf(v.plain);
        applySettingsCipher(data, v.passphrase);
        EXPECT_EQ(hex(data), v.encipheredHex) << '"' << v.passphrase << '"';
    }
}

TEST(SettingsCipher, TextGoesInAsUtf16LeAndComesBack) {
    // Holds letters beyond ASCII and a character that takes two UTF-16 units, so the size check
    // below counts units, not characters.
    const std::u16string text = u"[Application]\r\nMain Class=a.Grüße\r\nPath=\U0001D11E\r\n";
    std::vector<std::uint8_t> bytes = encipherText(text, "pass");
    ASSERT_EQ(bytes.size(), text.size() * 2);
    // Rules out a cipher that does nothing, which the round trip below would not notice.
    EXPECT_NE(utf16LeText(bytes), text);
    EXPECT_EQ(decipherBytes(bytes, "pass"), text);
    // The passphrase is case-sensitive. A wrong one raises no error, it just yields other text, so
    // callers have to judge the result themselves.
    EXPECT_NE(decipherBytes(bytes, "Pass"), text);

    EXPECT_TRUE(encipherText(u"", "pass").empty());
    EXPECT_EQ(decipherBytes({}, "pass"), u"");
}

TEST(SettingsCipher, ReadsUtf16LeAndDropsAnOddLastByte) {
    // The low byte comes first: the euro sign, 0x20AC, becomes AC 20.
    EXPECT_EQ(utf16LeBytes(u"A\u00e4\u20ac"), (std::vector<std::uint8_t>{0x41, 0x00, 0xe4, 0x00, 0xac, 0x20}));
    // The fifth byte has no partner and is dropped without an error; a single byte alone therefore
    // gives an empty text.
    EXPECT_EQ(utf16LeText({0x41, 0x00, 0xac, 0x20, 0x7f}), u"A\u20ac");
    EXPECT_EQ(utf16LeText({0x41}), u"");
}
