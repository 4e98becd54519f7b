#include <windows.h>

#include "launcher/launcher.h"
#include "messages/messages.h"
#include "platform/text_conversion.h"
#include "messages/message_format.h"
#include "platform/trace.h"
#include "runtime/runtime_folder.h"
#include "runtime/vm_library_layout.h"
#include "settings/file_settings_source.h"
#include "settings/section_names.h"
#include "settings/setting_values.h"
#include "settings/text_split.h"
#include "vm/class_path.h"
#include "vm/java_style_options.h"
#include "vm/vm_option_text.h"
#include "vm/vm_parameters.h"
#include "vm/versioned_parameters.h"

namespace {

const wchar_t kClassPathOption[] = L"-Djava.class.path=";

// The names of the section's keys in every layer. A file whose bytes hold no
// "Parameters " and a digit has no key "Virtual Machine Parameters N+", and
// is not asked for its key names.
std::vector<std::wstring> versionedKeyNames(LayeredSettingsSource& settings) {
    std::vector<std::wstring> names;
    for (const SettingsSection& section : settings.sections())
        if (section.name == kRuntimeSection)
            for (const SettingsEntry& entry : section.entries) names.push_back(std::wstring(entry.key));  // the moving insert
    bool fileMayHold = false;
    for (wchar_t digit = L'1'; digit <= L'9' && !fileMayHold; ++digit)
        fileMayHold = settings.mayHold(std::wstring(L"Parameters ") + digit);
    if (fileMayHold) {
        settings.getKeyNames(kRuntimeSection, names);
        settings.getKeyNames(std::wstring(kRuntimeSection) + L"+", names);
    }
    return names;
}

// One key's words with java.exe's forms of the module options joined; what
// is left out is traced, hidden when the key came from the embedded settings.
std::vector<std::wstring> javaStyle(const std::vector<std::wstring>& words, bool hidden) {
    std::vector<std::wstring> joined;
    JavaStyleLeftOut leftOut;
    joinJavaStyleOptions(words, joined, leftOut);
    for (const std::wstring& word : leftOut.settingsBusiness)
        trace({L"VM parameter left out, the settings choose what starts: ", Launcher::traced(word, hidden)});
    for (const std::wstring& word : leftOut.withoutValue)
        trace({L"VM parameter without its value, left out: ", Launcher::traced(word, hidden)});
    return joined;
}

}  // namespace

JavaVersion Launcher::chosenRuntimeVersion() {
    JavaVersion version = runtimeVersion;
    // A runtime from "JRE Path", the own folder or the dialog: its release file tells.
    if (isUnset(version)) {
        std::wstring home = runtimeHomeOfLibrary(vmLibraryPath);
        if (home.empty() || !readReleaseVersion(home, version)) version = JavaVersion();
    }
    return version;
}

// "Virtual Machine Parameters N+" for N up to the runtime's major version,
// in ascending N, after the general parameters.
void Launcher::addVersionedParameters(LayeredSettingsSource& settings, std::vector<std::wstring>& working,
                                      std::wstring& embedded) {
    std::vector<std::wstring> names = versionedKeyNames(settings);
    int32_t major = nextVersionedParametersMajor(names, 0);
    if (major == 0) return;
    int32_t runtimeMajor = runtimeMajorOf(chosenRuntimeVersion());
    std::wstring runtime = runtimeMajor > 0 ? decimalText(runtimeMajor) : std::wstring(L"of unknown version");
    FileSettingsSource& layered = settings;
    for (; major != 0; major = nextVersionedParametersMajor(names, major)) {
        std::wstring key = versionedParametersKey(major);
        bool applies = runtimeMajor > 0 && major <= runtimeMajor;
        trace({L"VM parameters key ", key.c_str(), applies ? L": applies to runtime " : L": not for runtime ",
               runtime.c_str()});
        if (!applies) continue;
        std::vector<std::wstring> tokens;
        splitVmParameters(settingValue(layered, kRuntimeSection, key.c_str()), tokens);
        bool hidden = settings.lastValueEmbedded;
        size_t first = working.size();
        for (std::wstring& token : javaStyle(tokens, hidden))
            addVmParameter(token, working, threadStackSize, currentMemoryFigures);
        embedded.append(working.size() - first, hidden ? L'e' : L' ');
        for (size_t i = first; i < working.size(); ++i)
            trace({L"VM parameters key ", key.c_str(), L" gives ", traced(working[i], hidden)});
    }
}

// The per-user file's "Virtual Machine Parameters", after every option of
// the application's settings, so that a user's choice wins; an option that
// the launcher must set itself is not taken.
void Launcher::addPerUserParameters(std::vector<std::wstring>& taken) {
    std::wstring module;
    if (!modulePath(module)) return;
    std::wstring userFile = userSettingsFilePath(module, false);
    if (userFile.empty()) {
        trace({L"per-user VM parameters from ", L"(none, APPDATA names no full folder)"});
        return;
    }
    FileSettingsSource user(userFile);
    std::vector<std::wstring> tokens;
    splitVmParameters(settingValue(user, kRuntimeSection, L"Virtual Machine Parameters"), tokens);
    trace({L"per-user VM parameters from ", userFile.c_str(), tokens.empty() ? L": none" : L""});
    std::vector<std::wstring> options;
    for (std::wstring& token : javaStyle(tokens, false))
        addVmParameter(token, options, threadStackSize, currentMemoryFigures);
    for (std::wstring& option : options) {
        expandEnvironment(option);
        bool controlled = isLauncherControlledOption(option);
        if (controlled || namesOptionsFile(option)) {
            trace({L"per-user VM option not taken, ", controlled ? L"the launcher sets it: " : L"it names an options file: ",
                   option.c_str()});
            continue;
        }
        trace({L"VM option (per-user) ", option.c_str()});
        vmOptions.add(toThreadCodePage(option));
        taken.push_back(std::move(option));
    }
}

// The version of a runtime from "JRE Path", the own folder or the dialog is
// known only once it is chosen: one older than 9 cannot run named modules.
bool Launcher::runtimeRunsModules() {
    if (!needsModules) return true;
    JavaVersion version = chosenRuntimeVersion();
    int32_t major = runtimeMajorOf(version);
    if (major <= 0 || major >= 9) return true;
    showFormattedError(messageOwner, loadText(kNeedsJava9), {version.toString()});
    return false;
}

bool Launcher::assembleVmOptions() {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return false;
    LayeredSettingsSource settings(settingsPath, embeddedSettingsText());
    // Reads go through the file side, whose getValue is the layered one.
    FileSettingsSource& layered = settings;

    std::vector<std::wstring> entries;
    splitBySeparator(settingValue(layered, L"Class Path", L"Class Path"), L";", entries);
    // Per option: whether it came from the embedded settings ('e'), which
    // the trace does not show.
    std::wstring embedded(1, settings.lastValueEmbedded ? L'e' : L' ');
    std::wstring classPath;
    for (std::wstring& entry : entries) {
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
        classPath.insert(0, module + L';');
    }
    // Named modules: a folder of them or a jar each, relative ones beside the launcher.
    entries.clear();
    splitBySeparator(settingValue(layered, L"Class Path", L"Module Path"), L";", entries);
    bool modulesHidden = settings.lastValueEmbedded;
    for (std::wstring& entry : entries) expandEnvironment(entry);
    std::wstring folder;
    if (!entries.empty() && moduleFolder(folder) && !folder.empty()) folder.pop_back();
    std::wstring modules = modulePathList(entries, folder);
    // A modular application may have no class path at all.
    bool modular = !modules.empty() || !mainModule.empty();
    if (classPath.empty() && !modular) {
        showError(messageOwner, kClassPathMissing);
        return false;
    }

    std::vector<std::wstring> working;
    working.push_back(kClassPathOption + classPath);
    std::vector<std::wstring> tokens;
    splitVmParameters(settingValue(layered, kRuntimeSection, L"Virtual Machine Parameters"), tokens);
    bool hidden = settings.lastValueEmbedded;
    for (std::wstring& token : javaStyle(tokens, hidden))
        addVmParameter(token, working, threadStackSize, currentMemoryFigures);
    embedded.append(working.size() - 1, hidden ? L'e' : L' ');
    addVersionedParameters(settings, working, embedded);

    // Expanded only now, so a "%" that a memory rule consumed never reaches it.
    const size_t prefixLength = sizeof kClassPathOption / sizeof kClassPathOption[0] - 1;
    for (size_t i = 0; i < working.size(); ++i) {
        expandEnvironment(working[i]);
        trace({L"VM option ", traced(working[i], embedded[i] == L'e')});
        if (i != 0) {
            vmOptions.add(toThreadCodePage(working[i]));
            continue;
        }
        vmOptions.add(pathListOption(kClassPathOption, working[0].substr(prefixLength)));
        if (!modules.empty()) {
            trace({L"VM option --module-path=", traced(modules, modulesHidden)});
            vmOptions.add(pathListOption(L"--module-path=", modules));
        }
        if (!mainModule.empty()) {
            std::wstring main = L"-Djdk.module.main=" + mainModule.substr(0, mainModule.find(L'/'));
            trace({L"VM option ", traced(main, embeddedOrigins.mainClass)});
            vmOptions.add(toThreadCodePage(main));
        }
    }
    // Services have no user.
    if (!isService && isYesSetting(layered, kRuntimeSection, L"Per-User Parameters")) addPerUserParameters(working);
    if (settingIs(layered, kRuntimeSection, L"Class Data Sharing", L"auto"))
        addClassDataSharing(working, working[0].substr(prefixLength), modules);

    readSetting(layered, kApplicationSection, L"Output File", outputFile);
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
