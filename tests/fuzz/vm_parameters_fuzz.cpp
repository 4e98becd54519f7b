// Any "Virtual Machine Parameters" text splits into non-empty tokens that
// stand in the text in order, each ending where nextParameterEnd says; quote
// removal only ever removes quotes; every token reaches the option list.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "vm/java_style_options.h"
#include "vm/vm_parameters.h"

namespace {
MemoryFigures someMachine() {
    MemoryFigures memory;
    memory.totalPhysical = 4293918720u;
    memory.availableVirtual = 2147352576u;
    return memory;
}

bool isSubsequence(const std::wstring& part, const std::wstring& whole) {
    size_t at = 0;
    for (wchar_t c : part) {
        while (at < whole.size() && whole[at] != c) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text = wideTextOf(data, size);

    // Any start, even past the end, gives a space or the end of the text.
    for (size_t start = 0; start <= text.size() + 1; start += 1 + start / 8) {
        size_t end = nextParameterEnd(text, start);
        FUZZ_CHECK(end <= text.size());
        FUZZ_CHECK(end >= (start < text.size() ? start : text.size()));
        FUZZ_CHECK(end == text.size() || text[end] == L' ');
    }

    std::vector<std::wstring> tokens;
    splitVmParameters(text, tokens);
    size_t at = 0;
    for (const std::wstring& token : tokens) {
        FUZZ_CHECK(!token.empty() && token[0] != L' ');
        size_t found = text.find(token, at);
        FUZZ_CHECK(found != std::wstring::npos);
        // Only spaces lie between tokens.
        for (size_t i = at; i < found; ++i) FUZZ_CHECK(text[i] == L' ');
        FUZZ_CHECK(nextParameterEnd(text, found) == found + token.size());
        at = found + token.size();
    }
    for (size_t i = at; i < text.size(); ++i) FUZZ_CHECK(text[i] == L' ');

    std::vector<std::wstring> options;
    uint32_t stackSize = 12345;
    for (const std::wstring& token : tokens) {
        std::wstring unquoted = token;
        removeQuotes(unquoted);
        size_t quotes = 0;
        for (wchar_t c : token) quotes += c == L'"';
        size_t removed = token.size() - unquoted.size();
        FUZZ_CHECK(removed % 2 == 0 && removed <= quotes);
        FUZZ_CHECK(isSubsequence(unquoted, token));
        if (quotes == 0) FUZZ_CHECK(unquoted == token);

        addVmParameter(token, options, stackSize, someMachine);
        bool stackOption = unquoted.compare(0, 4, L"-Xss") == 0;
        if (!stackOption && !isPercentMemoryOption(unquoted)) FUZZ_CHECK(options.back() == unquoted);
    }
    FUZZ_CHECK(options.size() == tokens.size());

    // java.exe's forms: nothing is made up, no module option stands alone,
    // and only the last word can lack its value.
    std::vector<std::wstring> joined;
    JavaStyleLeftOut leftOut;
    joinJavaStyleOptions(tokens, joined, leftOut);
    for (const std::wstring& option : joined) {
        FUZZ_CHECK(!isModuleOption(option));
        bool asGiven = std::find(tokens.begin(), tokens.end(), option) != tokens.end();
        size_t equals = option.find(L'=');
        FUZZ_CHECK(asGiven || (equals != std::wstring::npos && isModuleOption(option.substr(0, equals))));
    }
    FUZZ_CHECK(joined.size() + leftOut.settingsBusiness.size() + leftOut.withoutValue.size() <= tokens.size());
    FUZZ_CHECK(leftOut.withoutValue.size() <= 1);
    if (!leftOut.withoutValue.empty()) FUZZ_CHECK(leftOut.withoutValue[0] == tokens.back());
    return 0;
}
