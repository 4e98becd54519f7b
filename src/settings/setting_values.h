#pragma once
// How the launcher reads the words of its settings values.
#include <string>

#include "settings/settings_source.h"

// Compared with "Yes", the case of letters ignored.
bool isYesWord(const std::wstring& value);
// Whether a setting's value is "Yes" in any letter case.
bool isYesSetting(SettingsSource& source, const wchar_t* section, const wchar_t* key);

// "JVM Type": "server" 1, "favor_server" 2, anything else 0.
int jvmTypeOf(const std::wstring& value);

struct RuntimeKinds {
    bool jdkPreferred;
    bool jrePreferred;
    bool favorMode;
};
// "JVM Source"; favorMode stays as given when the value is empty.
RuntimeKinds runtimeKindsOf(const std::wstring& value, bool currentFavorMode);

struct ProviderFlags {
    bool sunAllowed = true;
    bool sunPreferred = true;
    bool jrockitAllowed = false;
    bool jrockitPreferred = false;
    bool ibmAllowed = false;
    bool ibmPreferred = false;
};
// "VM Provider", the case of letters ignored; unknown values give the defaults.
ProviderFlags providerFlagsOf(const std::wstring& value);

// "Main Class" as a JNI class name: every "." becomes "/".
std::wstring jniClassName(const std::wstring& mainClass);
