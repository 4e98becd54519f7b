/*
 * Splits text by a separator or by command-line rules, and trims white space. splitBySeparator
 * replaces the contents of its output, while splitCommandLine adds to it, so a caller can gather
 * tokens from several texts. Both scan forward once and copy out the pieces.
 */
#include "settings/text_split.h"

#include <cwctype>

// Copies enter string vectors as moved temporaries throughout the launcher,
// so only the moving insert is instantiated, not a copying one beside it.
void splitBySeparator(const std::wstring& text, const std::wstring& separator,
                      std::vector<std::wstring>& pieces) {
    pieces.clear();
    // An empty separator would match at every position without moving on, so the text is returned
    // whole; empty text gives no pieces.
    if (text.empty() || separator.empty()) {
        if (!text.empty()) pieces.push_back(std::wstring(text));
        return;
    }
    size_t start = 0;
    bool found = false;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::wstring::npos) break;
        found = true;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
        // Stops after a separator at the end: "a,b," split at "," gives "a" and "b". Separators
        // side by side still give an empty piece between them.
        if (start >= text.size()) return;
    }
    if (found) pieces.push_back(text.substr(start));
    else pieces.push_back(std::wstring(text));
}

namespace {
size_t skipSpaces(const std::wstring& text, size_t i) {
    while (i < text.size() && text[i] == L' ') ++i;
    return i;
}
}  // namespace

void splitCommandLine(const std::wstring& text, std::vector<std::wstring>& tokens) {
    size_t i = 0;
    while (i < text.size()) {
        // A quote counts only where a token starts: a"b c" gives the tokens a"b and c".
        if (text[i] == L'"') {
            size_t close = text.find(L'"', i + 1);
            if (close == std::wstring::npos) {
                // Without a closing quote, the rest of the text is one token, spaces included.
                tokens.push_back(text.substr(i + 1));
                return;
            }
            tokens.push_back(text.substr(i + 1, close - i - 1));
            // No space is needed after the closing quote: "x"y gives x and y.
            i = skipSpaces(text, close + 1);
        } else {
            size_t space = text.find(L' ', i);
            if (space == std::wstring::npos) {
                tokens.push_back(text.substr(i));
                return;
            }
            tokens.push_back(text.substr(i, space - i));
            i = skipSpaces(text, space);
        }
    }
}

bool isWhitespace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

void trimWhitespace(std::wstring& text) {
    // The end is trimmed first, so for text of blanks only both bounds are 0 and the result is
    // empty.
    size_t end = text.size();
    while (end > 0 && isWhitespace(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && isWhitespace(text[begin])) ++begin;
    text = text.substr(begin, end - begin);
}
