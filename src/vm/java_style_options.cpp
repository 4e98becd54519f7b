#include "vm/java_style_options.h"

namespace {

const wchar_t* const kModuleOptions[] = {L"--module-path",  L"--upgrade-module-path", L"--add-modules",
                                         L"--add-exports",  L"--add-opens",           L"--add-reads",
                                         L"--patch-module", L"--limit-modules",       L"--enable-native-access"};

// Options that name what the java command starts, each with the value it takes.
const wchar_t* const kStartOptions[] = {L"-m", L"--module", L"-jar", L"-cp", L"-classpath", L"--class-path"};

bool isStartOption(const std::wstring& word, bool& takesNext) {
    takesNext = false;
    if (!word.empty() && word[0] == L'@') return true;
    for (const wchar_t* option : kStartOptions) {
        if (word == option) {
            takesNext = true;
            return true;
        }
        // The long forms may carry their value after "=".
        size_t length = std::char_traits<wchar_t>::length(option);
        if (option[1] == L'-' && word.size() > length && word[length] == L'=' && word.compare(0, length, option) == 0)
            return true;
    }
    return false;
}

}  // namespace

bool isModuleOption(const std::wstring& word) {
    if (word == L"-p") return true;
    for (const wchar_t* option : kModuleOptions)
        if (word == option) return true;
    return false;
}

bool holdsModuleOption(const std::vector<std::wstring>& words) {
    for (const std::wstring& word : words) {
        if (isModuleOption(word)) return true;
        size_t equals = word.find(L'=');
        if (equals != std::wstring::npos && word.compare(0, 2, L"--") == 0 && isModuleOption(word.substr(0, equals)))
            return true;
    }
    return false;
}

void joinJavaStyleOptions(const std::vector<std::wstring>& words, std::vector<std::wstring>& joined,
                          JavaStyleLeftOut& leftOut) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring& word = words[i];
        bool takesNext = false;
        if (isStartOption(word, takesNext)) {
            std::wstring left = word;
            if (takesNext && i + 1 < words.size()) {
                left += L' ';
                left += words[++i];
            }
            leftOut.settingsBusiness.push_back(std::move(left));
        } else if (!isModuleOption(word)) {
            joined.push_back(word);
        } else if (i + 1 == words.size()) {
            leftOut.withoutValue.push_back(word);
        } else {
            std::wstring option = word == L"-p" ? std::wstring(L"--module-path") : word;
            option += L'=';
            option += words[++i];
            joined.push_back(std::move(option));
        }
    }
}
