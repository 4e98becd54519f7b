/*
 * Finds where the launcher's settings files lie. Two methods put the ini file beside a program,
 * either the running module or the paired product; the third builds a per-user path from APPDATA,
 * the product name, the product code and the program's file name.
 */
#include <windows.h>

#include "launcher/launcher.h"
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
    wchar_t appData[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
    // On success the length excludes the closing NUL; when the buffer is too small it is the size
    // needed, NUL included.
    if (length > 0 && length < MAX_PATH) {
        path.assign(appData, length);
    } else if (length >= MAX_PATH) {
        // Longer than the classic limit: read it whole rather than cut it.
        std::wstring buffer(length, L'\0');
        DWORD written = GetEnvironmentVariableW(L"APPDATA", &buffer[0], length);
        // Checked again because the variable may have changed between the two calls.
        if (written > 0 && written < length) path.assign(buffer, 0, written);
    }
    path += L'\\';
    path += productFolderName(productName);
    // CreateDirectoryW makes only the last folder of a path, so the product folder must come
    // before the code folder. Its result is ignored, as the folder may already exist.
    if (createFolders) CreateDirectoryW(path.c_str(), nullptr);
    path += L'\\';
    path += productCode;
    if (createFolders) CreateDirectoryW(path.c_str(), nullptr);
    path += L'\\';
    path += userSettingsFileName(programPath);
    return path;
}
