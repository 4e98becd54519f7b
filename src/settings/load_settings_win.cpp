#include "launcher/launcher.h"
#include "messages/messages.h"
#include "settings/embedded_settings.h"
#include "platform/trace.h"
#include "settings/file_settings_source.h"
#include "settings/file_system.h"
#include "settings/section_names.h"
#include "settings/setting_values.h"
#include "settings/text_split.h"
#include "vm/java_style_options.h"
#include "vm/vm_parameters.h"

namespace {
const wchar_t kProductInformation[] = L"Product Information";

// "any" lifts the limit; missing parts of a version get the fill value.
void readVersionLimit(SettingsSource& settings, const wchar_t* key, int32_t fill, JavaVersion& limit) {
    std::wstring value = settingValue(settings, kRuntimeSection, key);
    // The match is exact, so "Any" goes to the version parser.
    if (value == L"any") limit = JavaVersion::all(fill);
    else limit.parse(value, fill);
}
}  // namespace

void Launcher::readProductInformation(FileSettingsSource& file) {
    readSetting(file, kProductInformation, L"Product Code", productCode);
    readSetting(file, kProductInformation, L"Upgrade Code", upgradeCode);
    readSetting(file, kProductInformation, L"Product Name", productName);
}

bool Launcher::loadSettings() {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return false;
    {
        // The settings file's own: the key to the embedded settings is among them.
        FileSettingsSource file(settingsPath);
        readProductInformation(file);
    }

    if (isTracing()) trace({L"settings file ", settingsPath.c_str(), fileExists(settingsPath) ? L": found" : L": not found"});
    std::wstring embedded = embeddedSettingsText();
    settingsEmbedded = !embedded.empty();
    if (isTracing()) {
        const wchar_t* state = L"none";
        if (settingsEmbedded)
            state = embeddedSettingsState(upgradeCode) == EmbeddedSettingsState::Readable
                        ? L"found"
                        : L"cannot be read with the settings file's Upgrade Code";
        trace({L"embedded settings: ", state});
    }
    LayeredSettingsSource settings(settingsPath, embedded);
    // The layered source is both a file and a document; reads go through the
    // file side, whose getValue is the layered one.
    FileSettingsSource& layered = settings;

    readVersionLimit(layered, L"Minimum Version", JavaVersion::kNoLowerLimit, minimumVersion);
    readVersionLimit(layered, L"Maximum Version", JavaVersion::kNoUpperLimit, maximumVersion);

    if (settingIs(layered, kApplicationSection, L"Application Type", L"service")) isService = true;

    splitBySeparator(settingValue(layered, kRuntimeSection, L"Preferred versions"), L";", preferredVersions);

    if (isService) {
        readSetting(layered, kRuntimeSection, L"JRE Path", jrePath);
        embeddedOrigins.jrePath = settings.lastValueEmbedded;
    } else {
        std::wstring module;
        std::wstring userFile;
        if (modulePath(module)) userFile = userSettingsFilePath(module, false);
        FileFinder finder;
        bool found = !userFile.empty() && finder.findFile(userFile);
        trace({L"per-user settings file ", userFile.empty() ? L"(none, APPDATA names no full folder)" : userFile.c_str(),
               found ? L": found" : L": not found"});
        if (found) {
            // Once the per-user file exists it alone decides, even when empty.
            FileSettingsSource user(userFile);
            readSetting(user, kRuntimeSection, L"JRE Path", jrePath);
        } else {
            readSetting(layered, kRuntimeSection, L"JRE Path", jrePath);
            embeddedOrigins.jrePath = settings.lastValueEmbedded;
        }
    }

    jvmType = jvmTypeOf(settingValue(layered, kRuntimeSection, L"JVM Type"));

    RuntimeKinds kinds = runtimeKindsOf(settingValue(layered, kRuntimeSection, L"JVM Source"), favorMode);
    jdkPreferred = kinds.jdkPreferred;
    jrePreferred = kinds.jrePreferred;
    favorMode = kinds.favorMode;

    ProviderFlags providers = providerFlagsOf(settingValue(layered, kRuntimeSection, L"VM Provider"));
    sunAllowed = providers.sunAllowed;
    sunPreferred = providers.sunPreferred;
    jrockitAllowed = providers.jrockitAllowed;
    jrockitPreferred = providers.jrockitPreferred;
    ibmAllowed = providers.ibmAllowed;
    ibmPreferred = providers.ibmPreferred;

    std::wstring main = settingValue(layered, kRuntimeSection, L"Main Class");
    embeddedOrigins.mainClass = settings.lastValueEmbedded;
    readSetting(layered, kRuntimeSection, L"Main Module", mainModule);
    if (!mainModule.empty()) {
        bool hidden = embeddedOrigins.mainClass || settings.lastValueEmbedded;
        if (!main.empty()) trace({L"main module ", traced(mainModule, hidden), L" is started, not main class ", traced(main, hidden)});
        embeddedOrigins.mainClass = hidden;
        // The class, where the value names one; else it is known once loaded.
        size_t slash = mainModule.find(L'/');
        main = slash == std::wstring::npos ? std::wstring() : mainModule.substr(slash + 1);
    } else if (main.empty()) {
        showError(messageOwner, kMainClassMissing);
        return false;
    }
    mainClass = jniClassName(main);

    // Named modules and the module options came with Java 9: older runtimes
    // are passed over as if "Minimum Version" said so.
    std::vector<std::wstring> words;
    splitVmParameters(settingValue(layered, kRuntimeSection, L"Virtual Machine Parameters"), words);
    if (!mainModule.empty() || !settingValue(layered, L"Class Path", L"Module Path").empty() || holdsModuleOption(words))
        needsModules = true;
    JavaVersion nine;
    nine.parts[0] = 9;
    if (needsModules && compare(minimumVersion, nine) < 0) {
        minimumVersion = nine;
        trace({L"named modules or module options need Java 9 or later: minimum version 9"});
    }

    failureCheck = isYesSetting(layered, kApplicationSection, L"Failure Check");
    overrideWorkingDir = isYesSetting(layered, kApplicationSection, L"Override WorkingDir");
    readSetting(layered, kRuntimeSection, L"System Path", systemPath);
    readSetting(layered, kRuntimeSection, L"Library Path", libraryPath);
    readSetting(layered, kApplicationSection, L"Pair Product", pairProduct);
    embeddedOrigins.pairProduct = settings.lastValueEmbedded;
    readSetting(layered, kApplicationSection, L"Pair Product ARM64", arm64Companion.path);
    arm64Companion.embedded = settings.lastValueEmbedded;
    pairReturnCode = isYesSetting(layered, kApplicationSection, L"Pair Return Code");
    vendorRegistry = isYesSetting(layered, kRuntimeSection, L"Vendor Registry");
    useJavaHome = isYesSetting(layered, kRuntimeSection, L"Use JAVA_HOME");
    readSetting(layered, kRuntimeSection, L"Download URL", runtimeNotFound.downloadUrl);
    return true;
}
