/*
 * Converts between UTF-16 and both forms of UTF-8, and reads and writes the escapes and numbers of
 * the ini file and the record. The encoders build on appendUtf8, which takes surrogates as they
 * come, so each caller decides whether to join, replace or keep them. Decoding and record escaping
 * share sequenceLength, so both agree on which bytes are malformed. Nothing here keeps state or
 * reports an error: bad input becomes a replacement character, an escape or the caller's fallback.
 */
#include "text_utf.h"

namespace {

// The lead byte carries the length and top bits, each later byte six more: 0x20AC becomes E2 82
// AC. Surrogates get three bytes like other values of that range, which modified UTF-8 needs.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

void appendUtf16(std::u16string& out, unsigned code) {
    if (code < 0x10000) {
        out += char16_t(code);
    } else {
        // The offset leaves 20 bits, ten for each half: 0x1F600 gives 0xF600, then D83D and DE00.
        code -= 0x10000;
        out += char16_t(0xD800 | (code >> 10));
        out += char16_t(0xDC00 | (code & 0x3FF));
    }
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `at`, or 0. Encoded surrogates
// count as well-formed: modified UTF-8 is made of them.
size_t sequenceLength(const std::string& bytes, size_t at) {
    // Unsigned, because a negative char would pass the test for ASCII below.
    unsigned char c = bytes[at];
    size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
                  : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Catches a stray continuation byte, a lead byte from F8 up, and a sequence cut off by the end
    // of the text.
    if (length == 0 || at + length > bytes.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if (!isContinuation(bytes[at + i])) return 0;
    // C0 and C1 could only encode values below 0x80, which fit in one byte; C0 80 alone is let
    // through, as the NUL of modified UTF-8.
    if (length == 2 && c < 0xC2 && !(c == 0xC0 && (unsigned char)bytes[at + 1] == 0x80)) return 0;
    return length;
}

}  // namespace

std::string utf8FromUtf16(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Joins the pair into one code point: D83D DE00 gives 0x1F600, written as F0 9F 98 80.
            appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string modifiedUtf8FromUtf16(const std::u16string& text) {
    std::string out;
    // Units are encoded one by one and pairs never joined, so D83D DE00 takes six bytes: ED A0 BD
    // ED B8 80.
    for (char16_t c : text) {
        if (c == 0) {
            // Keeps zero bytes out of the result, so it can be passed on as a NUL-terminated
            // string.
            out += char(0xC0);
            out += char(0x80);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::u16string utf16FromUtf8(const std::string& bytes) {
    std::u16string out;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t length = sequenceLength(bytes, i);
        if (length == 0) {
            out += u'\xFFFD';
            // Skips a single byte, so decoding picks up again at the next good sequence; a cut-off
            // E2 82 gives two replacement characters.
            ++i;
            continue;
        }
        unsigned char c = bytes[i];
        unsigned code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (bytes[i + k] & 0x3F);
        // An encoded surrogate is below 0x10000 and goes out as one unit, so two in a row form
        // their pair again.
        appendUtf16(out, code);
        i += length;
    }
    return out;
}

std::string escapeForRecord(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = bytes[i];
        size_t length = c >= 0x80 ? sequenceLength(bytes, i) : 1;
        // '%' is escaped too, so an escape can be told from plain text: "50%" is written as
        // "50%25".
        if (c < 0x20 || c == 0x7F || c == '%' || length == 0) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
            ++i;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

std::u16string unescapeIniText(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Taking the second character here keeps an escaped backslash from starting another
        // escape: \\n gives a backslash and an n, not a line break.
        char16_t next = text[++i];
        if (next == u'n') out += u'\n';
        else if (next == u'r') out += u'\r';
        else if (next == u't') out += u'\t';
        else if (next == u'\\') out += u'\\';
        else out += std::u16string{u'\\', next};  // not an escape: kept as written
    }
    return out;
}

// Spaces and tabs may surround the number and a sign may precede it: "-0x10" gives -16.
long long parseNumber(const std::u16string& text, long long fallback) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = i < text.size() && text[i] == u'-';
    if (negative || (i < text.size() && text[i] == u'+')) ++i;
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    size_t first = i;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        // 99 is beyond either base, so other characters end the number, as "a" does in a decimal
        // one.
        unsigned digit = c >= u'0' && c <= u'9' ? c - u'0'
                       : c >= u'a' && c <= u'f' ? c - u'a' + 10
                       : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
        if (digit >= base) break;
        value = value * base + digit;
    }
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    // Rejects text without digits, such as "-" or "0x", and anything left over, as in "12a".
    if (i == first || i != text.size()) return fallback;
    return negative ? -(long long)value : (long long)value;
}

std::string decimalText(long long value) {
    // Negating as unsigned also works for the lowest long long, whose positive value does not fit
    // the signed type.
    unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : value;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    return value < 0 ? "-" + digits : digits;
}

std::string hexText(unsigned long long value) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The body runs at least once, so zero gives "0x0".
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value);
    return "0x" + out;
}
