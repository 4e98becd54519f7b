/*
 * Maps the words of single settings to flags, small numbers and a class name. The mappings depend
 * on their arguments alone; isYesSetting is the one that reads a source, passing what settingValue
 * returns to isYesWord. No unknown word is reported as an error: each mapping has a fallback
 * result.
 */
#include "settings/setting_values.h"

namespace {

// Folds A to Z alone, so the result does not depend on the locale; letters outside ASCII must
// match exactly.
wchar_t lowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool equalsIgnoringCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    // Both texts must end together: "Ye" and "Yess" leave the loop without a mismatch against
    // "Yes" and are refused here.
    return i == a.size() && b[i] == L'\0';
}

}  // namespace

bool isYesWord(const std::wstring& value) { return equalsIgnoringCase(value, L"Yes"); }

int jvmTypeOf(const std::wstring& value) {
    // Compared exactly, so "Server" gives 0.
    if (value == L"server") return 1;
    if (value == L"favor_server") return 2;
    return 0;
}

RuntimeKinds runtimeKindsOf(const std::wstring& value, bool currentFavorMode) {
    if (value.empty()) return {true, true, currentFavorMode};
    if (value == L"favor_JRE") return {false, true, true};
    if (value == L"favor_JDK") return {true, false, true};
    if (value == L"only_JDK") return {true, false, false};
    if (value == L"only_JRE") return {false, true, false};
    // An unknown word prefers neither kind, unlike the empty value above, which prefers both.
    return {false, false, false};
}

ProviderFlags providerFlagsOf(const std::wstring& value) {
    //                                   sun          jrockit      ibm
    //                                   allow pref   allow pref   allow pref
    if (equalsIgnoringCase(value, L"jrockit")) return {false, false, true, true, false, false};
    if (equalsIgnoringCase(value, L"ibm")) return {false, false, false, false, true, true};
    if (equalsIgnoringCase(value, L"favor_sun")) return {true, true, true, false, true, false};
    if (equalsIgnoringCase(value, L"favor_jrockit")) return {true, false, true, true, true, false};
    if (equalsIgnoringCase(value, L"favor_ibm")) return {true, false, true, false, true, true};
    if (equalsIgnoringCase(value, L"any")) return {true, false, true, false, true, false};
    // The member initialisers apply: sun allowed and preferred, the others off. An empty value
    // ends here too.
    return ProviderFlags{};
}

std::wstring jniClassName(const std::wstring& mainClass) {
    std::wstring name = mainClass;
    for (wchar_t& c : name)
        if (c == L'.') c = L'/';
    return name;
}

bool isYesSetting(SettingsSource& source, const wchar_t* section, const wchar_t* key) {
    return isYesWord(settingValue(source, section, key));
}
