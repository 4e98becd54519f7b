#include "vm/class_path.h"

#include <cwchar>

bool isAbsoluteClassPathEntry(const std::wstring& entry) {
    if (entry.size() < 2) return false;
    return entry[1] == L':' || (entry[0] == L'\\' && entry[1] == L'\\');
}

ClassPathEntryKind classifyClassPathEntry(const std::wstring& entry) {
    // Tested first, so C:\lib\*.jar is a wildcard although it is absolute too.
    if (entry.find(L'*') != std::wstring::npos) return ClassPathEntryKind::Wildcard;
    if (!isAbsoluteClassPathEntry(entry)) return ClassPathEntryKind::Relative;
    // Reading entry[1] needs the test above, which sends entries shorter than two characters away.
    return entry[1] == L':' ? ClassPathEntryKind::Absolute : ClassPathEntryKind::Network;
}

std::wstring classPathSearchPattern(const std::wstring& entry, const std::wstring& launcherFolder) {
    if (isAbsoluteClassPathEntry(entry)) return entry;
    return launcherFolder + L'\\' + entry;
}

std::wstring matchPrefixOf(const std::wstring& pattern) {
    if (!pattern.empty() && pattern.back() == L'\\') return pattern + L'\\';
    // Entries may be written with "/" as well: either cuts off the file name.
    size_t slash = pattern.find_last_of(L"\\/");
    if (slash != std::wstring::npos) return pattern.substr(0, slash + 1);
    if (pattern.size() >= 2 && pattern[1] == L':') return pattern.substr(0, 2);
    return std::wstring();
}

void appendClassPathMatch(std::wstring& classPath, const std::wstring& prefix, const wchar_t* name) {
    classPath += prefix;
    classPath.append(name, std::wcslen(name));
    classPath += L';';
}

std::wstring modulePathList(const std::vector<std::wstring>& entries, const std::wstring& launcherFolder) {
    std::wstring list;
    for (const std::wstring& entry : entries) {
        if (entry.empty()) continue;
        if (!list.empty()) list += L';';
        if (!isAbsoluteClassPathEntry(entry)) {
            list += launcherFolder;
            list += L'\\';
        }
        list += entry;
    }
    return list;
}
