#pragma once
// How the entries of the "Class Path" setting become class path text.
#include <string>
#include <vector>

enum class ClassPathEntryKind {
    Wildcard,  // holds "*": every match of a file search
    Relative,  // searched beside the launcher: added only when it exists
    Absolute,  // drive path ("X:..."): added unchecked
    Network,   // begins with two backslashes: added unchecked
};

// Only "*" makes a wildcard; a "?" alone does not. Entries shorter than two
// characters count as relative.
ClassPathEntryKind classifyClassPathEntry(const std::wstring& entry);

// The same without the wildcard test: drive and network paths are absolute.
bool isAbsoluteClassPathEntry(const std::wstring& entry);

// The pattern searched for an entry: an absolute entry as it stands, a
// relative one behind the launcher's folder (given without trailing
// backslash) and a backslash.
std::wstring classPathSearchPattern(const std::wstring& entry, const std::wstring& launcherFolder);

// The text that precedes each match's file name: the pattern up to its last
// backslash or "/", with that separator (the whole pattern when it ends in one, with
// a backslash added); "X:" for a drive pattern without any backslash.
std::wstring matchPrefixOf(const std::wstring& pattern);

// Appends prefix, name and ";" to the class path being built. Appends only:
// building a class path of n matches costs time linear in its length.
void appendClassPathMatch(std::wstring& classPath, const std::wstring& prefix, const wchar_t* name);

// The "Module Path" entries as the VM's one list: each a folder of modules
// or a jar, relative ones behind the launcher's folder (given without
// trailing backslash), no wildcards (a folder is already a set of modules),
// empty ones dropped, joined by ";".
std::wstring modulePathList(const std::vector<std::wstring>& entries, const std::wstring& launcherFolder);
