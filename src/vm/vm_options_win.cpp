/*
 * Turns the settings into what the VM start needs: options, output and error file paths, and
 * program arguments. Options are first gathered as wide strings with the class path in front, then
 * expanded and narrowed to the thread's code page one by one. Assembly stops with false when the
 * settings path cannot be had or the class path ends up empty.
 */
#include <windows.h>

#include "launcher/launcher.h"
#include "messages/messages.h"
#include "platform/text_conversion.h"
#include "platform/trace.h"
#include "settings/file_settings_source.h"
#include "settings/section_names.h"
#include "settings/setting_values.h"
#include "settings/text_split.h"
#include "vm/class_path.h"
#include "vm/vm_option_text.h"
#include "vm/vm_parameters.h"

namespace {

const wchar_t kClassPathOption[] = L"-Djava.class.path=";

}  // namespace

bool Launcher::assembleVmOptions() {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return false;
    LayeredSettingsSource settings(settingsPath, embeddedSettingsText());
    // Reads go through the file side, whose getValue is the layered one.
    FileSettingsSource& layered = settings;

    std::vector<std::wstring> entries;
    splitBySeparator(settingValue(layered, L"Class Path", L"Class Path"), L";", entries);
    std::wstring classPath;
    for (std::wstring& entry : entries) {
        // Must come before the classification, since a reference may stand for the drive or server
        // part that decides the kind.
        expandEnvironment(entry);
        ClassPathEntryKind kind = classifyClassPathEntry(entry);
        if (kind == ClassPathEntryKind::Absolute || kind == ClassPathEntryKind::Network) {
            classPath += entry;  // unchecked
            classPath += L';';
        } else {
            addClassPathEntries(entry, classPath);
        }
    }
    std::wstring module;
    if (isYesSetting(layered, kApplicationSection, L"Embedded Jar") && modulePath(module)) {
        // Put in front because Java searches the class path in order, so classes in the module win
        // over classes of the same name further back. It also keeps the path from being empty when
        // no entry added anything.
        classPath.insert(0, module + L';');
    }
    if (classPath.empty()) {
        showError(messageOwner, kClassPathMissing);
        return false;
    }

    std::vector<std::wstring> working;
    // Has to stay at index 0, which the loop below takes for the class path option.
    working.push_back(kClassPathOption + classPath);
    std::vector<std::wstring> tokens;
    splitVmParameters(settingValue(layered, kRuntimeSection, L"Virtual Machine Parameters"), tokens);
    // currentMemoryFigures is passed as a function, so the system is asked only when a percentage
    // option turns up.
    for (std::wstring& token : tokens) addVmParameter(token, working, threadStackSize, currentMemoryFigures);

    // Expanded only now, so a "%" that a memory rule consumed never reaches it.
    const size_t prefixLength = sizeof kClassPathOption / sizeof kClassPathOption[0] - 1;
    for (size_t i = 0; i < working.size(); ++i) {
        expandEnvironment(working[i]);
        trace({L"VM option ", traced(working[i])});
        // The option name's 18 characters are cut off because pathListOption takes name and paths
        // separately; it can then shorten single paths that the code page cannot carry.
        if (i == 0) vmOptions.add(pathListOption(kClassPathOption, working[0].substr(prefixLength)));
        else vmOptions.add(toThreadCodePage(working[i]));
    }

    readSetting(layered, kApplicationSection, L"Output File", outputFile);
    // A "%" that is still in the path after this is left to the date and time expansion in
    // createVm.
    if (!outputFile.empty()) expandEnvironment(outputFile);
    if (settingIs(layered, kApplicationSection, L"Output Append", L"yes")) outputAppend = true;
    readSetting(layered, kApplicationSection, L"Error File", errorFile);
    if (!errorFile.empty()) expandEnvironment(errorFile);
    if (settingIs(layered, kApplicationSection, L"Error Append", L"yes")) errorAppend = true;

    readSetting(layered, kApplicationSection, L"Cmd", cmd);
    if (!cmd.empty()) {
        expandEnvironment(cmd);
        std::vector<std::wstring> pieces;
        splitCommandLine(cmd, pieces);
        for (std::wstring& piece : pieces) {
            // Appended, so arguments already in the list stay in front; empty pieces are dropped.
            if (!piece.empty()) arguments.push_back(std::move(piece));
        }
    }
    return true;
}

// Searches the disk for an entry and adds what matches; without a match classPath stays as it was.
// A relative entry is looked up from the folder of the module, not from the working directory:
// C:\app\run.exe gives C:\app.
void Launcher::addClassPathEntries(const std::wstring& entry, std::wstring& classPath) {
    std::wstring folder;
    if (!isAbsoluteClassPathEntry(entry)) {
        if (!modulePath(folder)) return;
        size_t slash = folder.rfind(L'\\');
        if (slash != std::wstring::npos) folder.erase(slash);
    }
    std::wstring pattern = classPathSearchPattern(entry, folder);
    // cFileName is a bare name without its folder, so the prefix goes along with each match.
    std::wstring prefix = matchPrefixOf(pattern);
    WIN32_FIND_DATAW match;
    FindHandle search(FindFirstFileW(pattern.c_str(), &match));
    if (!search) return;
    // FindFirstFileW has already delivered the first match, so it is handled before the next one
    // is asked for.
    do {
        appendClassPathMatch(classPath, prefix, match.cFileName);
    } while (FindNextFileW(search.get(), &match));
}
