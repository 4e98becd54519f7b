// Any bytes as a settings file given to embed-settings: UTF-8 text decodes
// as strict decoding gives it past its byte order mark, or decoding fails
// with a reason and no text; strict UTF-8 that decodes encodes back to the
// same bytes, and line ends made CR LF leave no line feed alone.
#include <string>

#include "fuzz_text.h"
#include "settings/settings_text_decoding.h"

namespace {
std::string utf8Of(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::u16string text;
    std::string error;
    if (decodeSettingsFile(bytes, text, error)) {
        // UTF-8 text comes back as strict decoding gives it, past its order mark.
        bool utf16 = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
        if (!utf16) {
            std::u16string direct;
            size_t offset = 0;
            bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
            FUZZ_CHECK(utf8ToUtf16(bom ? bytes.substr(3) : bytes, direct, offset) && direct == text);
        }
    } else {
        FUZZ_CHECK(text.empty() && !error.empty());
    }

    std::u16string decoded;
    size_t errorOffset = 0;
    if (utf8ToUtf16(bytes, decoded, errorOffset)) {
        FUZZ_CHECK(utf8Of(decoded) == bytes);
        for (size_t i = 0; i < decoded.size(); ++i) {
            if (decoded[i] >= 0xD800 && decoded[i] <= 0xDBFF)
                FUZZ_CHECK(i + 1 < decoded.size() && decoded[++i] >= 0xDC00 && decoded[i] <= 0xDFFF);
            else
                FUZZ_CHECK(decoded[i] < 0xDC00 || decoded[i] > 0xDFFF);
        }
    } else {
        FUZZ_CHECK(errorOffset < bytes.size());
    }
    std::u16string lines = withCrLfLineEnds(decoded);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == u'\n') FUZZ_CHECK(i > 0 && lines[i - 1] == u'\r');
    return 0;
}
