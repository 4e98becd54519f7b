#include "settings/profile_key_list.h"

namespace {
bool beyondAscii(const std::wstring& name) {
    for (wchar_t c : name)
        if (c >= 0x80) return true;
    return false;
}

wchar_t asciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c + (L'a' - L'A')) : c; }

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Blanks around the listed name do not count: a system that lists them
// would still find the key without them.
bool sameIgnoringAsciiCase(const std::wstring& listed, const std::wstring& wanted) {
    std::size_t begin = 0, end = listed.size();
    while (begin < end && isBlank(listed[begin])) ++begin;
    while (end > begin && isBlank(listed[end - 1])) --end;
    if (end - begin != wanted.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (asciiLower(listed[begin + i]) != asciiLower(wanted[i])) return false;
    return true;
}
}  // namespace

void splitNameList(const wchar_t* list, std::size_t count, std::vector<std::wstring>& names) {
    names.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i] == L'\0') {
            if (i > start) names.emplace_back(list + start, i - start);
            start = i + 1;
        }
    }
    if (start < count) names.emplace_back(list + start, count - start);
}

bool keyListMayHold(const std::vector<std::wstring>& keys, const std::wstring& wanted) {
    if (beyondAscii(wanted)) return true;
    for (const std::wstring& key : keys)
        if (beyondAscii(key) || sameIgnoringAsciiCase(key, wanted)) return true;
    return false;
}
