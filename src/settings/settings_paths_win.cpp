#include <windows.h>

#include "launcher/launcher.h"
#include "platform/environment_variable.h"
#include "settings/path_text.h"
#include "settings/settings_paths.h"

bool Launcher::settingsFilePath(std::wstring& path) {
    std::wstring module;
    if (!modulePath(module)) return false;
    return iniPathFor(module, path);
}

bool Launcher::pairSettingsFilePath(std::wstring& path) const {
    if (pairProduct.empty()) return false;
    return iniPathFor(pairProduct, path);
}

std::wstring Launcher::userSettingsFilePath(const std::wstring& programPath, bool createFolders) {
    std::wstring path;
    // Without a full APPDATA the file would lie by the current drive's root,
    // where any user may plant one: then there is none.
    if (!variableValue(L"APPDATA", path) || !isFullFolderPath(path)) return std::wstring();
    path += L'\\';
    path += productFolderName(productName);
    if (createFolders) CreateDirectoryW(path.c_str(), nullptr);
    path += L'\\';
    path += productCode;
    if (createFolders) CreateDirectoryW(path.c_str(), nullptr);
    path += L'\\';
    path += userSettingsFileName(programPath);
    return path;
}
