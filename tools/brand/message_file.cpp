#include "brand/message_file.h"

#include <vector>

#include "brand/brand_choices.h"

namespace {

constexpr size_t kLongestString = 65535;

std::string trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

bool isNumber(const std::string& text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "string N", "dialog N caption" or "dialog N item M", with single spaces.
bool isKey(const std::string& key) {
    std::vector<std::string> words;
    for (size_t at = 0; at <= key.size();) {
        size_t space = key.find(' ', at);
        if (space == std::string::npos) space = key.size();
        words.push_back(key.substr(at, space - at));
        at = space + 1;
    }
    if (words.size() == 2) return words[0] == "string" && isNumber(words[1]);
    if (words.size() == 3) return words[0] == "dialog" && isNumber(words[1]) && words[2] == "caption";
    return words.size() == 4 && words[0] == "dialog" && isNumber(words[1]) && words[2] == "item" && isNumber(words[3]);
}

std::string placeholders(const std::u16string& text) {
    std::string found;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'%') {
            if (text[i + 1] == u's' || text[i + 1] == u'd') found += static_cast<char>(text[i + 1]);
            ++i;  // "%%" and the like are no placeholders
        }
    return found;
}

}  // namespace

bool parseMessageFile(const std::string& utf8, MessageFile& file, std::string& error) {
    file = MessageFile();
    bool haveLanguage = false;
    size_t number = 0;
    for (size_t at = 0; at < utf8.size();) {
        size_t end = utf8.find('\n', at);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(at, end - at);
        at = end + 1;
        ++number;
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string where = "line " + std::to_string(number) + ": ";
        if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
        size_t equals = line.find(" = ");
        if (equals == std::string::npos) {
            error = where + "neither a comment nor KEY = TEXT";
            return false;
        }
        std::string key = trimmed(line.substr(0, equals));
        std::string value = line.substr(equals + 3);
        if (key == "language") {
            if (haveLanguage) {
                error = where + "a second language line";
                return false;
            }
            std::string digits = trimmed(value);
            bool hex = digits.size() == 4;
            for (char c : digits) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
            if (!hex || digits == "0000") {
                error = where + "the language is four hexadecimal digits, such as 0409 for English";
                return false;
            }
            file.language = static_cast<std::uint16_t>(std::stoul(digits, nullptr, 16));
            haveLanguage = true;
            continue;
        }
        if (!isKey(key)) {
            error = where + "'" + key + "' is not a key (string N, dialog N caption, dialog N item M)";
            return false;
        }
        std::string text;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '\\') {
                text += value[i];
                continue;
            }
            char next = i + 1 < value.size() ? value[i + 1] : '\0';
            if (next == 'n') text += '\n';
            else if (next == '\\') text += '\\';
            else {
                error = where + "an escape other than \\n and \\\\";
                return false;
            }
            ++i;
        }
        std::u16string wide;
        if (!utf16FromUtf8(text, wide)) {
            error = where + "the text is not UTF-8";
            return false;
        }
        // A NUL would end the text where the launcher reads it, and other
        // control characters have no place in a message or a dialog.
        for (char16_t c : wide)
            if ((c < 0x20 && c != u'\n') || c == 0x7F) {
                error = where + "the text holds a control character other than a line break (\\n)";
                return false;
            }
        // A string resource counts its length in 16 bits.
        if (key.compare(0, 7, "string ") == 0 && wide.size() > kLongestString) {
            error = where + "the text is longer than a string resource can hold (" + std::to_string(kLongestString) +
                    " UTF-16 units)";
            return false;
        }
        if (!file.texts.emplace(key, wide).second) {
            error = where + "'" + key + "' is given twice";
            return false;
        }
    }
    if (!haveLanguage) {
        error = "the file names no language (language = 0409, say)";
        return false;
    }
    return true;
}

bool matchesMessageFile(const MessageFile& reference, const MessageFile& other, std::string& error) {
    for (const auto& entry : reference.texts)
        if (!other.texts.count(entry.first)) {
            error = "'" + entry.first + "' is missing";
            return false;
        }
    for (const auto& entry : other.texts) {
        auto known = reference.texts.find(entry.first);
        if (known == reference.texts.end()) {
            error = "'" + entry.first + "' is not a text of the launcher";
            return false;
        }
        if (placeholders(entry.second) != placeholders(known->second)) {
            error = "'" + entry.first + "' has the placeholders '" + placeholders(entry.second) + "' where the " +
                    "launcher's text has '" + placeholders(known->second) + "' (%s and %d, in order)";
            return false;
        }
    }
    return true;
}
