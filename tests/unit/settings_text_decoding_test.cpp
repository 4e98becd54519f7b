/*
 * Checks how the bytes of a settings file become UTF-16 text and how line ends are made uniform.
 * decodeSettingsFile accepts UTF-8 with or without a byte order mark and little-endian UTF-16 with
 * one; for other input it returns false, empties the text and describes the problem.
 * withCrLfLineEnds is a separate step on text that is already decoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_text_decoding.h"

TEST(DecodeSettingsFile, ReadsUtf8WithOrWithoutByteOrderMark) {
    const std::u16string want = u"[A]\nk=Grüße \u20ac \U0001D11E\n";
    // The literal is split after \x9F because the following e would otherwise be read as part of
    // the hexadecimal escape.
    const std::string utf8 = "[A]\nk=Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9D\x84\x9E\n";
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
        std::u16string text;
        std::string error;
        ASSERT_TRUE(decodeSettingsFile(bytes, text, error)) << error;
        EXPECT_EQ(text, want);
    }
}

TEST(DecodeSettingsFile, ReadsUtf16LeWithByteOrderMark) {
    // The length is given because the bytes contain zeros, at which a plain literal would end. The
    // last four bytes are the surrogate pair D834 DD1E, which must come through as U+1D11E.
    const std::string bytes("\xFF\xFE[\0A\0]\0\n\0\xAC\x20\x34\xD8\x1E\xDD", 16);
    std::u16string text;
    std::string error;
    ASSERT_TRUE(decodeSettingsFile(bytes, text, error)) << error;
    EXPECT_EQ(text, u"[A]\n\u20ac\U0001D11E");
}

TEST(DecodeSettingsFile, RejectsWhatItCannotReadFaithfully) {
    struct Case {
        std::string bytes;
        const char* error;
    };
    // Byte offsets count from zero at the start of the file: in "[A]\nk=\xFF" six bytes come
    // before the bad one, so the message says byte 6.
    const Case cases[] = {
        {std::string("\xFF\xFE[\0A", 5), "odd number of bytes"},
        {std::string("\xFE\xFF\0[", 4), "big-endian"},
        {"[A]\nk=\xFF\n", "not valid UTF-8 (at byte 6)"},
        {"\xEF\xBB\xBFk=\xC3", "not valid UTF-8 (at byte 5)"},  // offsets count the BOM
        {"k=\xC0\xAF", "at byte 2"},                            // overlong "/"
        {"k=\xED\xA0\x80", "at byte 2"},                        // a surrogate
        {"k=\xF4\x90\x80\x80", "at byte 2"},                    // above U+10FFFF
        {"k=\xE2\x82z", "at byte 2"},                           // broken sequence
        {"k=\x80", "at byte 2"},                                // stray continuation byte
        // NUL is valid UTF-8 but no settings text: UTF-16 without a byte
        // order mark would otherwise pass as UTF-8 full of U+0000.
        {std::string("[\0A\0]\0", 6), "NUL character (at byte 1)"},
        {std::string("\xEF\xBB\xBFk=a\0b", 7), "NUL character (at byte 6)"},
        {std::string("\xFF\xFEk\0\0\0=\0", 8), "NUL character (at byte 4)"},
    };
    for (const Case& c : cases) {
        // Text left from an earlier call must be gone after a failure, so that no caller can
        // mistake it for the file's content.
        std::u16string text = u"left over";
        std::string error;
        EXPECT_FALSE(decodeSettingsFile(c.bytes, text, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(text, u"");
    }
}

// A CR LF pair counts as one line end, while a lone CR or LF counts as one by itself. In a\n\r\nb
// the LF and the pair after it therefore give two line ends, not three.
TEST(WithCrLfLineEnds, MakesEveryLineEndCrLf) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"a\nb\n", u"a\r\nb\r\n"},
        {u"a\r\nb\r\n", u"a\r\nb\r\n"},
        {u"a\rb\r", u"a\r\nb\r\n"},
        {u"a\n\nb", u"a\r\n\r\nb"},
        {u"a\r\rb", u"a\r\n\r\nb"},
        {u"a\n\r\nb\r", u"a\r\n\r\nb\r\n"},
        {u"", u""},
        {u"no line end", u"no line end"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(withCrLfLineEnds(in), want);
}
