// Any command line splits into tokens that come from the text, in order.
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "settings/text_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text = wideTextOf(data, size);
    std::vector<std::wstring> tokens{L"kept"};
    splitCommandLine(text, tokens);
    FUZZ_CHECK(!tokens.empty() && tokens[0] == L"kept");
    FUZZ_CHECK(text.empty() == (tokens.size() == 1));

    // Tokens appear in the text in order and never overlap.
    size_t at = 0;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::wstring& token = tokens[i];
        size_t found = text.find(token, at);
        FUZZ_CHECK(found != std::wstring::npos);
        at = found + token.size();
        // A token holds a space only when a double quote opened it.
        if (token.find(L' ') != std::wstring::npos) FUZZ_CHECK(text.find(L'"' + token) != std::wstring::npos);
    }
    FUZZ_CHECK(at <= text.size());

    std::vector<std::wstring> pieces;
    splitBySeparator(text, L";", pieces);
    size_t length = pieces.empty() ? 0 : pieces.size() - 1;
    for (const std::wstring& piece : pieces) {
        FUZZ_CHECK(piece.find(L';') == std::wstring::npos);
        length += piece.size();
    }
    // Only a separator at the very end is lost.
    FUZZ_CHECK(length == text.size() || (length + 1 == text.size() && text.back() == L';'));

    std::wstring trimmed = text;
    trimWhitespace(trimmed);
    FUZZ_CHECK(text.find(trimmed) != std::wstring::npos);
    return 0;
}
