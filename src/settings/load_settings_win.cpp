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

std::wstring read(SettingsSource& source, const wchar_t* section, const wchar_t* key) {
    std::wstring value;
    source.getValue(section, key, value);
    return value;
}
}  // namespace

bool Launcher::loadSettings() {
    std::wstring settingsPath;
    if (!settingsFilePath(settingsPath)) return false;

    {
        FileSettingsSource file(settingsPath);
        productCode = read(file, kProductInformation, L"Product Code");
        upgradeCode = read(file, kProductInformation, L"Upgrade Code");
        productName = read(file, kProductInformation, L"Product Name");
    }

    LayeredSettingsSource settings(settingsPath, embeddedSettingsText());
    // The layered source is both a file and a document; reads go through the
    // file side, whose getValue is the layered one.
    FileSettingsSource& layered = settings;

    std::wstring minimum = read(layered, kRuntimeSection, L"Minimum Version");
    if (minimum == L"any") minimumVersion = JavaVersion::all(JavaVersion::kNoLowerLimit);
    else minimumVersion.parse(minimum, JavaVersion::kNoLowerLimit);
    std::wstring maximum = read(layered, kRuntimeSection, L"Maximum Version");
    if (maximum == L"any") maximumVersion = JavaVersion::all(JavaVersion::kNoUpperLimit);
    else maximumVersion.parse(maximum, JavaVersion::kNoUpperLimit);

    if (read(layered, kApplication, L"Application Type") == L"service") isService = true;

    splitBySeparator(read(layered, kRuntimeSection, L"Preferred versions"), L";", preferredVersions);

    if (isService) {
        jrePath = read(layered, kRuntimeSection, L"JRE Path");
    } else {
        std::wstring module;
        std::wstring userFile;
        if (modulePath(module)) userFile = userSettingsFilePath(module, false);
        FileFinder finder;
        if (!userFile.empty() && finder.findFile(userFile)) {
            // Once the per-user file exists it alone decides, even when empty.
            FileSettingsSource user(userFile);
            jrePath = read(user, kRuntimeSection, L"JRE Path");
        } else {
            jrePath = read(layered, kRuntimeSection, L"JRE Path");
        }
    }

    jvmType = jvmTypeOf(read(layered, kRuntimeSection, L"JVM Type"));

    RuntimeKinds kinds = runtimeKindsOf(read(layered, kRuntimeSection, L"JVM Source"), favorMode);
    jdkPreferred = kinds.jdkPreferred;
    jrePreferred = kinds.jrePreferred;
    favorMode = kinds.favorMode;

    ProviderFlags providers = providerFlagsOf(read(layered, kRuntimeSection, L"VM Provider"));
    sunAllowed = providers.sunAllowed;
    sunPreferred = providers.sunPreferred;
    jrockitAllowed = providers.jrockitAllowed;
    jrockitPreferred = providers.jrockitPreferred;
    ibmAllowed = providers.ibmAllowed;
    ibmPreferred = providers.ibmPreferred;

    std::wstring main = read(layered, kRuntimeSection, L"Main Class");
    if (main.empty()) {
        showError(messageOwner, kMainClassMissing);
        return false;
    }
    mainClass = jniClassName(main);

    failureCheck = isYesWord(read(layered, kApplication, L"Failure Check"));
    overrideWorkingDir = isYesWord(read(layered, kApplication, L"Override WorkingDir"));
    systemPath = read(layered, kRuntimeSection, L"System Path");
    libraryPath = read(layered, kRuntimeSection, L"Library Path");
    pairProduct = read(layered, kApplication, L"Pair Product");
    pairReturnCode = isYesWord(read(layered, kApplication, L"Pair Return Code"));
    return true;
}
