/*
 * Turns one JSON text into a tree of JsonValue nodes by recursive descent. A single index moves
 * forward through the text; value() looks at the next character and hands over to the routine for
 * that kind, and objects and arrays call value() again for their children. Each routine fills the
 * node it is given in place and returns false at the first error, which travels straight up to
 * parse(), where the half-built tree is dropped.
 */
#include "json_value.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace e2e {

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : s_(text) {}

    bool document(JsonValue& out) {
        if (!value(out)) return false;
        space();
        // White space may follow the value, but anything else makes the text invalid: "{} x" fails
        // here.
        return i_ == s_.size();
    }

private:
    void space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    }

    bool literal(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        // compare() clips at the end of the text, so a cut-off "tru" is simply unequal. A mismatch
        // leaves i_ alone, and the next word is tried from the same place.
        if (s_.compare(i_, n, word) != 0) return false;
        i_ += n;
        return true;
    }

    bool value(JsonValue& out) {
        space();
        if (i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') return object(out);
        if (c == '[') return array(out);
        if (c == '"') {
            out.kind_ = JsonValue::Kind::String;
            return string(out.text_);
        }
        // The comma expressions set kind and flag and then return the last operand, true.
        if (literal("true")) return out.kind_ = JsonValue::Kind::Bool, out.flag_ = true, true;
        if (literal("false")) return out.kind_ = JsonValue::Kind::Bool, out.flag_ = false, true;
        if (literal("null")) return out.kind_ = JsonValue::Kind::Null, true;
        size_t start = i_;
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                                  s_[i_] == '+' || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E'))
            ++i_;
        // No number character was found, so this is no value at all. It is also what rejects the
        // trailing comma in "[1,]": value() meets the bracket and consumes nothing.
        if (i_ == start) return false;
        out.kind_ = JsonValue::Kind::Number;
        out.text_ = s_.substr(start, i_ - start);
        return true;
    }

    bool object(JsonValue& out) {
        out.kind_ = JsonValue::Kind::Object;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
        for (;;) {
            space();
            std::string name;
            // string() skips its first character unseen, so the opening quote must be checked
            // before the call.
            if (i_ >= s_.size() || s_[i_] != '"' || !string(name)) return false;
            space();
            if (i_ >= s_.size() || s_[i_++] != ':') return false;
            // The member is created before its value is parsed, so a failure leaves a partial
            // entry behind for parse() to discard.
            if (!value(out.members_[name])) return false;
            space();
            if (i_ >= s_.size()) return false;
            if (s_[i_] == '}') return ++i_, true;
            if (s_[i_++] != ',') return false;
        }
    }

    bool array(JsonValue& out) {
        out.kind_ = JsonValue::Kind::Array;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
        for (;;) {
            out.items_.emplace_back();
            // The reference stays valid during the recursion, because nested values grow their own
            // items_, not this vector.
            if (!value(out.items_.back())) return false;
            space();
            if (i_ >= s_.size()) return false;
            if (s_[i_] == ']') return ++i_, true;
            if (s_[i_++] != ',') return false;
        }
    }

    bool hex4(unsigned& code) {
        if (i_ + 4 > s_.size()) return false;
        char* end = nullptr;
        std::string digits = s_.substr(i_, 4);
        code = static_cast<unsigned>(std::strtoul(digits.c_str(), &end, 16));
        // strtoul stops at the first character that is not a hex digit; "00G1" ends after two and
        // is refused.
        if (end != digits.c_str() + 4) return false;
        i_ += 4;
        return true;
    }

    // Splits the code into six-bit groups behind a lead byte that tells the length. 0xFC takes the
    // two-byte branch: 0xC0 | 3 is C3 and 0x80 | 0x3C is BC.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool string(std::string& out) {
        ++i_;  // opening quote
        while (i_ < s_.size()) {
            char c = s_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                // Bytes are copied as they are; UTF-8 passes through whole, since no byte of a
                // multi-byte character equals a quote or backslash.
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            char e = s_[i_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!hex4(code)) return false;
                    // Characters above 0xFFFF arrive as two escapes. D83D followed by DE00 gives
                    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    if (code >= 0xD800 && code < 0xDC00 && s_.compare(i_, 2, "\\u") == 0) {
                        i_ += 2;
                        unsigned low = 0;
                        if (!hex4(low)) return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    // Only a reference: the text must outlive the parser, as it does in parse(), where the parser
    // is a temporary.
    const std::string& s_;
    size_t i_ = 0;
};

bool JsonValue::parse(const std::string& text, JsonValue& out) {
    out = JsonValue();
    if (JsonParser(text).document(out)) return true;
    out = JsonValue();
    return false;
}

const JsonValue& JsonValue::operator[](const std::string& name) const {
    // Static, so the returned reference outlives the call and lookups can be chained through
    // missing members.
    static const JsonValue null;
    auto found = members_.find(name);
    return found == members_.end() ? null : found->second;
}

bool JsonValue::has(const std::string& name) const { return members_.count(name) != 0; }

std::uint64_t JsonValue::number() const {
    // Conversion stops at the first character that is no digit, so "1.5" reads as 1. Going through
    // a double would lose digits above 2^53.
    return kind_ == Kind::Number ? std::strtoull(text_.c_str(), nullptr, 10) : 0;
}

}  // namespace e2e
