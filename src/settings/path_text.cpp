#include "settings/path_text.h"

#include <utility>

#include "settings/text_split.h"

namespace {
const wchar_t kLocalPrefix[] = L"\\\\?\\";
const wchar_t kNetworkPrefix[] = L"\\\\?\\UNC\\";

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wstring(prefix).size(), prefix) == 0;
}
}  // namespace

bool hasLongPathPrefix(const std::wstring& path) { return startsWith(path, kLocalPrefix); }

bool isNetworkPath(const std::wstring& path) {
    if (startsWith(path, kNetworkPrefix)) return true;
    return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\' && (path.size() < 3 || path[2] != L'?');
}

std::wstring withLongPathPrefix(const std::wstring& path) { return withLongPathPrefix(path, isNetworkPath(path)); }

std::wstring withLongPathPrefix(const std::wstring& path, bool network) {
    // A path that carries either prefix is left alone before the network
    // test is looked at: some UNC tests call every "\\?\" path a network path.
    if (path.size() < 260 || hasLongPathPrefix(path)) return path;
    if (network) return kNetworkPrefix + path.substr(2);
    return kLocalPrefix + path;
}

bool isAbsolutePathText(const std::wstring& path) {
    if (path.size() < 2) return false;
    if (path[0] == L'\\' && (path[1] == L'\\' || path[1] == L':')) return true;
    return path[1] == L':' && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool isFullFolderPath(const std::wstring& path) {
    if (hasLongPathPrefix(path)) return path.size() > 4;
    if (isNetworkPath(path)) return path.size() > 2 && path[2] != L'\\';
    return isAbsolutePathText(path) && path.size() > 2 && path[0] != L'\\' && (path[2] == L'\\' || path[2] == L'/');
}

void splitPathComponents(const std::wstring& path, std::vector<std::wstring>& components) {
    std::wstring prefix;
    std::wstring rest = path;
    if (startsWith(rest, kNetworkPrefix)) {
        prefix = kNetworkPrefix;
        rest.erase(0, prefix.size());
    } else if (startsWith(rest, kLocalPrefix)) {
        prefix = kLocalPrefix;
        rest.erase(0, prefix.size());
    }
    size_t from = isNetworkPath(rest) ? 2 : 0;
    size_t slash = rest.find(L'\\', from);
    std::wstring root = rest.substr(0, slash);
    rest = slash == std::wstring::npos ? std::wstring() : rest.substr(slash + 1);
    std::wstring fullRoot = prefix + root;

    std::vector<std::wstring> pieces;
    splitBySeparator(rest, L"\\", pieces);
    components.clear();
    // Moved in one by one: the moving insert is in the image already, a range
    // insert would be a copy of its own.
    if (!fullRoot.empty()) components.push_back(std::move(fullRoot));
    for (std::wstring& piece : pieces) components.push_back(std::move(piece));
}
