// Any text as a "Class Path" entry: it is classified as its characters
// say, its search pattern ends with it, and the prefix of each match is a
// leading part of the pattern; matches are appended as prefix, name, ";".
#include <string>

#include "fuzz_text.h"
#include "vm/class_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text = wideTextOf(data, size);
    size_t split = text.find(L'\n');
    std::wstring entry = text.substr(0, split);
    std::wstring folder = split == std::wstring::npos ? L"C:\\app" : text.substr(split + 1);

    ClassPathEntryKind kind = classifyClassPathEntry(entry);
    bool wildcard = entry.find(L'*') != std::wstring::npos;
    FUZZ_CHECK((kind == ClassPathEntryKind::Wildcard) == wildcard);
    bool absolute = isAbsoluteClassPathEntry(entry);
    if (!wildcard) FUZZ_CHECK(absolute == (kind == ClassPathEntryKind::Absolute || kind == ClassPathEntryKind::Network));

    std::wstring pattern = classPathSearchPattern(entry, folder);
    FUZZ_CHECK(pattern.size() >= entry.size());
    FUZZ_CHECK(pattern.compare(pattern.size() - entry.size(), entry.size(), entry) == 0);
    if (absolute) FUZZ_CHECK(pattern == entry);

    std::wstring prefix = matchPrefixOf(pattern);
    FUZZ_CHECK(prefix.size() <= pattern.size() + 1);
    size_t shared = prefix.size() <= pattern.size() ? prefix.size() : pattern.size();
    FUZZ_CHECK(pattern.compare(0, shared, prefix, 0, shared) == 0);

    std::wstring classPath = L"x;";
    appendClassPathMatch(classPath, prefix, L"app.jar");
    FUZZ_CHECK(classPath == L"x;" + prefix + L"app.jar;");
    return 0;
}
