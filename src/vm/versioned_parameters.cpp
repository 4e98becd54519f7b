#include "vm/versioned_parameters.h"

#include "messages/message_format.h"

namespace {
const wchar_t kKeyWords[] = L"Virtual Machine Parameters ";
constexpr size_t kKeyWordsLength = sizeof kKeyWords / sizeof kKeyWords[0] - 1;
constexpr int32_t kLargestMajor = 9999;

wchar_t folded(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool startsWithProperty(const std::wstring& option, const wchar_t* name) {
    size_t length = std::char_traits<wchar_t>::length(name);
    return option.compare(0, length, name) == 0 && (option.size() == length || option[length] == L'=');
}
}  // namespace

bool versionedParametersMajor(const std::wstring& key, int32_t& major) {
    if (key.size() < kKeyWordsLength + 2 || key.back() != L'+') return false;
    for (size_t i = 0; i < kKeyWordsLength; ++i)
        if (folded(key[i]) != folded(kKeyWords[i])) return false;
    size_t first = kKeyWordsLength, end = key.size() - 1;
    if (key[first] == L'0') return false;
    int32_t value = 0;
    for (size_t i = first; i < end; ++i) {
        if (key[i] < L'0' || key[i] > L'9') return false;
        value = value * 10 + (key[i] - L'0');
        if (value > kLargestMajor) return false;
    }
    major = value;
    return true;
}

std::wstring versionedParametersKey(int32_t major) { return kKeyWords + decimalText(major) + L"+"; }

int32_t runtimeMajorOf(const JavaVersion& version) {
    if (version.parts[0] == 1) return version.parts[1];
    return version.parts[0];
}

int32_t nextVersionedParametersMajor(const std::vector<std::wstring>& keyNames, int32_t after) {
    // A handful of keys: looked through again for each, without a container or a sort in the image.
    int32_t next = 0;
    for (const std::wstring& name : keyNames) {
        int32_t major = 0;
        if (versionedParametersMajor(name, major) && major > after && (next == 0 || major < next)) next = major;
    }
    return next;
}

bool isLauncherControlledOption(const std::wstring& option) {
    return startsWithProperty(option, L"-Djava.class.path") || startsWithProperty(option, L"-Djava.library.path") ||
           option == L"exit" || option == L"abort" || option == L"vfprintf";
}

bool namesOptionsFile(const std::wstring& option) {
    return startsWithProperty(option, L"-XX:VMOptionsFile") || startsWithProperty(option, L"-XX:Flags");
}
