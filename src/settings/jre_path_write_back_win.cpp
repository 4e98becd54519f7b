#include "launcher/launcher.h"
#include "settings/file_settings_source.h"
#include "settings/section_names.h"

void Launcher::writeBackJrePath(const std::wstring& folder) {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return;

    // Paths are moved in: only the moving insert of string vectors is kept in the image.
    std::vector<std::wstring> targets;
    if (isService) {
        targets.push_back(std::move(settingsPath));
        std::wstring pairPath;
        if (pairSettingsFilePath(pairPath)) targets.push_back(std::move(pairPath));
    } else {
        std::wstring module;
        if (!modulePath(module)) return;
        targets.push_back(userSettingsFilePath(module, true));
        if (!pairProduct.empty()) targets.push_back(userSettingsFilePath(pairProduct, true));
    }
    // A user without a per-user folder keeps the choice for this run only.
    for (const std::wstring& target : targets)
        if (!target.empty()) FileSettingsSource(target).setValue(kRuntimeSection, L"JRE Path", folder);
}
