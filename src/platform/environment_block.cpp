#include "platform/environment_block.h"

namespace {
wchar_t folded(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool namesVariable(const wchar_t* entry, size_t length, const std::wstring& name) {
    // "=C:=C:\folder" entries start with "=": their name runs to the second "=".
    if (length <= name.size() || entry[name.size()] != L'=' || name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (folded(entry[i]) != folded(name[i])) return false;
    return true;
}
}  // namespace

std::wstring environmentBlockWithout(const wchar_t* block, const std::wstring& name) {
    std::wstring out;
    for (const wchar_t* entry = block; *entry != L'\0';) {
        size_t length = std::char_traits<wchar_t>::length(entry);
        if (!namesVariable(entry, length, name)) out.append(entry, length + 1);
        entry += length + 1;
    }
    // An empty block is one NUL too many short of its end otherwise.
    if (out.empty()) out += L'\0';
    out += L'\0';
    return out;
}
