/*
 * Cuts a parameter line into tokens and prepares each one for the option list. Splitting and quote
 * removal both use closingQuote, so they agree on where a quoted span ends. Tokens keep their
 * quotes until addVmParameter removes them, which must happen before it looks at how the option
 * begins.
 */
#include "vm/vm_parameters.h"

namespace {

const size_t npos = std::wstring::npos;

// The quote that closes a span opened at `open`: the next quote, or the one
// behind it when the two stand together. npos when there is none.
size_t closingQuote(const std::wstring& text, size_t open) {
    size_t close = text.find(L'"', open + 1);
    if (close != npos && close + 1 < text.size() && text[close + 1] == L'"') ++close;
    return close;
}

}  // namespace

size_t nextParameterEnd(const std::wstring& text, size_t start) {
    if (start >= text.size()) return text.size();
    size_t space = text.find(L' ', start);
    size_t quote = text.find(L'"', start);
    // A span that opens before the next space is skipped, and both searches restart behind it. In
    // -Da="x y" -Db the space at 6 lies inside the span from 4 to 8, so the result is 9.
    while (quote != npos) {
        if (space == npos) return text.size();
        if (space < quote) return space;
        size_t close = closingQuote(text, quote);
        // An unclosed quote does not protect the spaces behind it.
        if (close == npos) return space;
        quote = text.find(L'"', close + 1);
        space = text.find(L' ', close + 1);
    }
    return space == npos ? text.size() : space;
}

void removeQuotes(std::wstring& text) {
    size_t from = 0;
    for (;;) {
        size_t open = text.find(L'"', from);
        if (open == npos) return;
        size_t close = closingQuote(text, open);
        if (close == npos) return;
        // The closing quote goes first, so that the index of the opening one stays valid.
        text.erase(close, 1);
        text.erase(open, 1);
        from = close - 1;  // right behind the kept text
    }
}

void splitVmParameters(const std::wstring& text, std::vector<std::wstring>& tokens) {
    size_t start = text.find_first_not_of(L' ');
    while (start != npos) {
        size_t end = nextParameterEnd(text, start);
        tokens.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(L' ', end);
    }
}

void addVmParameter(std::wstring token, std::vector<std::wstring>& options, uint32_t& threadStackSize,
                    MemoryFiguresReader readMemory) {
    removeQuotes(token);
    if (isPercentMemoryOption(token)) applyMemoryPercentage(token, readMemory());
    if (token.compare(0, 4, L"-Xss") == 0) threadStackSize = readThreadStackSize(token);
    options.push_back(std::move(token));
}
