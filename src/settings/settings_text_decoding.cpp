/*
 * Decodes the bytes of a settings file to UTF-16 and unifies its line ends. decodeSettingsFile
 * picks the encoding from the byte order mark, decodes UTF-16LE itself and passes everything else
 * to utf8ToUtf16 as UTF-8. Failures come back as a message with empty text. withCrLfLineEnds is a
 * separate step on the decoded text.
 */
#include "settings/settings_text_decoding.h"

namespace {

bool startsWith(const std::string& bytes, const char* prefix, std::size_t size) {
    return bytes.size() >= size && bytes.compare(0, size, prefix, size) == 0;
}

std::string decimal(std::size_t n) {
    std::string digits;
    // The body runs once even for 0, which gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), char('0' + n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

// char may be signed: without the cast, byte 0xE2 could become a huge unsigned number and break
// the masks and shifts.
unsigned byteAt(const std::string& bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

void appendCodePoint(std::u16string& text, char32_t c) {
    if (c < 0x10000) {
        text += char16_t(c);
    } else {
        // Splits the value into a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper bits
        // 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
        c -= 0x10000;
        text += char16_t(0xD800 + (c >> 10));
        text += char16_t(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

bool utf8ToUtf16(const std::string& bytes, std::u16string& text, std::size_t& errorOffset) {
    text.clear();
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned lead = byteAt(bytes, i);
        std::size_t length;
        char32_t c;
        char32_t minimum;
        if (lead < 0x80) {
            text += char16_t(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte sets the sequence length, the first bits of the value and the smallest
            // value that needs this length.
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        } else {
            // Reached by a continuation byte without a lead (0x80 to 0xBF) and by 0xF8 and above.
            errorOffset = i;
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap; i + length is not read before
        // this test.
        if (bytes.size() - i < length) {
            errorOffset = i;
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            unsigned next = byteAt(bytes, i + k);
            if ((next & 0xC0) != 0x80) {
                errorOffset = i;
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            errorOffset = i;
            return false;
        }
        appendCodePoint(text, c);
        i += length;
    }
    return true;
}

namespace {

// A NUL is no settings text: it would cut the text the launcher reads short.
// Most often the file is UTF-16 saved without a byte order mark.
bool refuseNul(std::u16string& text, std::size_t at, std::string& error) {
    text.clear();
    error = "holds a NUL character (at byte " + decimal(at) +
            "); UTF-16 text needs a byte order mark, and settings text holds no NUL";
    return false;
}

}  // namespace

bool decodeSettingsFile(const std::string& bytes, std::u16string& text, std::string& error) {
    text.clear();
    if (startsWith(bytes, "\xFF\xFE", 2)) {
        // Tested before the loop, which reads bytes in pairs and would otherwise run past the end.
        if (bytes.size() % 2 != 0) {
            error = "UTF-16LE text with an odd number of bytes";
            return false;
        }
        for (std::size_t i = 2; i < bytes.size(); i += 2) {
            char16_t unit = char16_t(byteAt(bytes, i) | (byteAt(bytes, i + 1) << 8));
            if (unit == 0) return refuseNul(text, i, error);
            text += unit;
        }
        return true;
    }
    if (startsWith(bytes, "\xFE\xFF", 2)) {
        error = "UTF-16 big-endian text is not supported; save the file as UTF-8 or UTF-16LE";
        return false;
    }
    std::size_t skip = startsWith(bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    // NUL is valid UTF-8, so the decoder would let it through; it has to be looked for separately.
    std::size_t nul = bytes.find('\0', skip);
    if (nul != std::string::npos) return refuseNul(text, nul, error);
    std::size_t offset = 0;
    if (!utf8ToUtf16(bytes.substr(skip), text, offset)) {
        // utf8ToUtf16 leaves what it decoded before the bad sequence, so the text is emptied here.
        text.clear();
        // The decoder saw the bytes without the mark; adding skip gives the position in the file.
        error = "not valid UTF-8 (at byte " + decimal(offset + skip) +
                "); save the file as UTF-8 or UTF-16LE with a byte order mark";
        return false;
    }
    return true;
}

std::u16string withCrLfLineEnds(const std::u16string& text) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\r') {
            result += u"\r\n";
            // Steps over the LF of a CR LF pair, which would otherwise count as a second line end.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            result += u"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}
