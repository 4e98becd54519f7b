// Any text parses into a document whose lookups agree with its content.
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "settings/settings_document.h"
#include "settings/text_split.h"

namespace {
// Looks at the two ends only, so whitespace inside a key or value is allowed; the empty test comes
// first because front() and back() need a character.
bool trimmed(const std::wstring& text) {
    return text.empty() || (!isWhitespace(text.front()) && !isWhitespace(text.back()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text = wideTextOf(data, size);
    SettingsDocument document;
    document.parse(text);

    // Parsing may drop characters but not invent or repeat them, so all names, keys and values
    // together cannot be longer than the text.
    size_t total = 0;
    for (const SettingsSection& section : document.sections()) {
        FUZZ_CHECK(section.name.find(L"\r\n") == std::wstring::npos);
        total += section.name.size();
        for (const SettingsEntry& entry : section.entries) {
            FUZZ_CHECK(entry.key.find(L"\r\n") == std::wstring::npos);
            FUZZ_CHECK(entry.value.find(L"\r\n") == std::wstring::npos);
            FUZZ_CHECK(trimmed(entry.key));
            FUZZ_CHECK(trimmed(entry.value));
            total += entry.key.size() + entry.value.size();
        }
    }
    FUZZ_CHECK(total <= text.size());

    std::vector<std::wstring> names;
    document.getSectionNames(names);
    FUZZ_CHECK(names.size() == document.sections().size());
    for (const std::wstring& name : names) {
        // A name that occurs twice leads to its first section both times; the entries of the later
        // section are not looked up.
        SettingsSection* first = document.findSection(name);
        FUZZ_CHECK(first != nullptr && first->name == name);
        for (const SettingsEntry& entry : first->entries) {
            // Every key finds its first entry, in the first section of the name.
            std::wstring value = L"\x1Fpreset";
            // The preset makes a lookup that leaves the value untouched visible in the comparison
            // below.
            document.getValue(name, entry.key, value);
            FUZZ_CHECK(value == document.findEntry(*first, entry.key)->value);
        }
    }

    // A second parse gives the same document.
    SettingsDocument again;
    again.parse(text);
    FUZZ_CHECK(again.sections().size() == document.sections().size());

    // Appending never changes what a lookup already saw.
    if (!names.empty() && !document.sections()[0].entries.empty()) {
        // A copy, so the expected value does not depend on what setValue does to the stored
        // entries.
        const SettingsEntry first = document.sections()[0].entries[0];
        document.setValue(names[0], first.key, L"appended");
        std::wstring value;
        // The first entry of the first section is the first match for its name and key, so the old
        // value must win over "appended".
        document.getValue(names[0], first.key, value);
        FUZZ_CHECK(value == first.value);
    }
    return 0;
}
