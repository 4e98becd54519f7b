/*
 * Answers whether files exist and creates or removes folders. Searches and existence tests share a
 * cheap attribute query that rules out plainly absent names before a search handle is opened. A
 * successful findFile leaves the handle open and the entry's data and folder in the object until
 * the next call. createFoldersForFile walks down from the root, one folder at a time.
 */
#include "settings/file_system.h"

#include <vector>

namespace {
// A search finds no entry for a name whose attributes the system cannot find
// either, and asking for them costs a fraction of a search (under Wine about
// 35 against 260 microseconds): settings and runtime searches mostly look
// for files that are not there. A pattern is always searched.
bool surelyAbsent(const std::wstring& name) {
    size_t last = name.find_last_of(L"\\/");
    // Wildcards count only after the last separator, so the "?" of a "\\?\" prefix does not make a
    // name a pattern.
    if (name.find_first_of(L"*?", last == std::wstring::npos ? 0 : last + 1) != std::wstring::npos) return false;
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD error = GetLastError();
    // Other errors, such as denied access, prove nothing about absence and leave the answer to the
    // search.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
}  // namespace

bool FileFinder::findFile(const std::wstring& name) {
    findHandle.reset();
    found = false;
    root.clear();
    if (name.size() >= 32767) return false;

    std::wstring searched = withLongPathPrefix(name);
    if (surelyAbsent(searched)) return false;
    findHandle.reset(FindFirstFileW(searched.c_str(), &findData));
    if (!findHandle) return false;

    // The unprefixed name is resolved here, so root does not gain the prefix used for the search.
    DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring full;
    if (needed > 0) {
        full.assign(needed, L'\0');
        // The first call counts the closing NUL, the second does not: "C:\a\b.ini" needs 11 and
        // returns 10. A result that no longer fits gives an empty text and fails below.
        DWORD length = GetFullPathNameW(name.c_str(), needed, &full[0], nullptr);
        full.resize(length < needed ? length : 0);
    }
    if (full.empty()) {
        findHandle.reset();
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    size_t backslash = full.rfind(L'\\');
    size_t slash = full.rfind(L'/');
    size_t cut = backslash == std::wstring::npos ? slash
                 : slash == std::wstring::npos  ? backslash
                 : (backslash > slash ? backslash : slash);
    root = cut == std::wstring::npos ? full : full.substr(0, cut);
    found = true;
    return true;
}

bool fileExists(const std::wstring& path) {
    if (surelyAbsent(path)) return false;
    WIN32_FIND_DATAW data;
    FindHandle handle(FindFirstFileW(path.c_str(), &data));
    return handle.valid();
}

bool pathExists(const std::wstring& path) {
    if (!isAbsolutePathText(path)) return false;
    return fileExists(path);
}

bool removeFolder(const std::wstring& folder) {
    std::wstring path = folder;
    if (path.size() >= 260 && !hasLongPathPrefix(path)) path = L"\\\\?\\" + path;
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

unsigned long createFoldersForFile(const std::wstring& filePath) {
    if (pathExists(filePath)) return 0;
    // The shell's UNC test, without loading the shell library for it.
    bool network = isNetworkPath(filePath);
    std::vector<std::wstring> components;
    splitPathComponents(filePath, components);
    if (components.empty()) return 0;

    unsigned long remembered = 0;
    std::wstring current = components[0];
    // The last component is the file itself and is not created: "C:\a\b\c.ini" creates "C:\a",
    // then "C:\a\b".
    for (size_t i = 1; i + 1 < components.size(); ++i) {
        std::wstring next = current + L"\\" + components[i];
        if (!CreateDirectoryW(next.c_str(), nullptr)) {
            DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS && !network) {
                if (i >= 2) removeFolder(current);
                return error;
            }
            remembered = error;
        }
        current = next;
    }
    return remembered == ERROR_ALREADY_EXISTS ? 0 : remembered;
}
