/*
 * Forms file and folder names by string work alone, without touching the file system.
 */
#include "settings/settings_paths.h"

bool iniPathFor(const std::wstring& programPath, std::wstring& iniPath) {
    size_t dot = programPath.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    // "C:\app\run.exe" gives "C:\app\run.ini". On failure above, iniPath keeps its old text.
    iniPath = programPath.substr(0, dot + 1) + L"ini";
    return true;
}

std::wstring userSettingsFileName(const std::wstring& programPath) {
    size_t slash = programPath.rfind(L'\\');
    std::wstring name = slash == std::wstring::npos ? programPath : programPath.substr(slash + 1);
    // Searched after the folders are cut off, so "C:\a.b\run" gives "run.ini".
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    return name + L".ini";
}

std::wstring productFolderName(const std::wstring& productName) {
    static const wchar_t kRemoved[] = L"\\?\"|><:/*";
    std::wstring out;
    for (wchar_t c : productName)
        if (std::wstring(kRemoved).find(c) == std::wstring::npos) out += c;
    return out;
}
