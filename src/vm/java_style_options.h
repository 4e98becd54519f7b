#pragma once
// VM options written as for java.exe: the module options take their value
// as the next word there ("--add-opens java.base/java.lang=ALL-UNNAMED"),
// while the VM's invocation interface takes only "option=value". And the
// options that choose what is started (-m, -jar, -cp, @argfiles) belong to
// the settings, not to the VM.
#include <string>
#include <vector>

// The module options java.exe passes on as "option=value": --module-path
// (also written -p), --upgrade-module-path, --add-modules, --add-exports,
// --add-opens, --add-reads, --patch-module, --limit-modules and
// --enable-native-access.
bool isModuleOption(const std::wstring& word);

// Whether a key's words hold a module option, in either form: such an
// application needs Java 9 or later.
bool holdsModuleOption(const std::vector<std::wstring>& words);

// What a key's words lose on their way to the VM.
struct JavaStyleLeftOut {
    // -m, --module, -jar, -cp, -classpath, --class-path (each with its
    // value) and @argfiles: what the settings choose.
    std::vector<std::wstring> settingsBusiness;
    // A module option as the key's last word.
    std::vector<std::wstring> withoutValue;
};

// The key's words with each module option and the word after it joined
// into one ("-p" as "--module-path"), "option=value" kept as it is, in
// `joined`; the words left out in `leftOut`, in order. Quotes stay in the
// words.
void joinJavaStyleOptions(const std::vector<std::wstring>& words, std::vector<std::wstring>& joined,
                          JavaStyleLeftOut& leftOut);
