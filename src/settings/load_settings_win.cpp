#include "launcher/launcher.h"
#include "messages/messages.h"
#include "settings/file_settings_source.h"
#include "settings/file_system.h"
#include "settings/setting_values.h"
#include "settings/text_split.h"

namespace {
const wchar_t kProductInformation[] = L"Product Information";
const wchar_t kRuntimeSection[] = L"Java Runtime Environment";
const wchar_t kApplication[] = L"Application";
}  // namespace

bool Launcher::loadSettings() {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return false;

    {
        FileSettingsSource file(settingsPath);
        productCode = settingValue(file, kProductInformation, L"Product Code");
        upgradeCode = settingValue(file, kProductInformation, L"Upgrade Code");
        productName = settingValue(file, kProductInformation, L"Product Name");
    }

    LayeredSettingsSource settings(settingsPath, embeddedSettingsText());
    // The layered source is both a file and a document; reads go through the
    // file side, whose getValue is the layered one.
    FileSettingsSource& layered = settings;

    std::wstring minimum = settingValue(layered, kRuntimeSection, L"Minimum Version");
    if (minimum == L"any") minimumVersion = JavaVersion::all(JavaVersion::kNoLowerLimit);
    else minimumVersion.parse(minimum, JavaVersion::kNoLowerLimit);
    std::wstring maximum = settingValue(layered, kRuntimeSection, L"Maximum Version");
    if (maximum == L"any") maximumVersion = JavaVersion::all(JavaVersion::kNoUpperLimit);
    else maximumVersion.parse(maximum, JavaVersion::kNoUpperLimit);

    if (settingValue(layered, kApplication, L"Application Type") == L"service") isService = true;

    splitBySeparator(settingValue(layered, kRuntimeSection, L"Preferred versions"), L";", preferredVersions);

    if (isService) {
        jrePath = settingValue(layered, kRuntimeSection, L"JRE Path");
    } else {
        std::wstring module;
        std::wstring userFile;
        if (modulePath(module)) userFile = userSettingsFilePath(module, false);
        FileFinder finder;
        if (!userFile.empty() && finder.findFile(userFile)) {
            // Once the per-user file exists it alone decides, even when empty.
            FileSettingsSource user(userFile);
            jrePath = settingValue(user, kRuntimeSection, L"JRE Path");
        } else {
            jrePath = settingValue(layered, kRuntimeSection, L"JRE Path");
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
    if (main.empty()) {
        showError(messageOwner, kMainClassMissing);
        return false;
    }
    mainClass = jniClassName(main);

    failureCheck = isYesWord(settingValue(layered, kApplication, L"Failure Check"));
    overrideWorkingDir = isYesWord(settingValue(layered, kApplication, L"Override WorkingDir"));
    systemPath = settingValue(layered, kRuntimeSection, L"System Path");
    libraryPath = settingValue(layered, kRuntimeSection, L"Library Path");
    pairProduct = settingValue(layered, kApplication, L"Pair Product");
    pairReturnCode = isYesWord(settingValue(layered, kApplication, L"Pair Return Code"));
    return true;
}
