#include "standin_config.h"

#include <windows.h>

#include "record.h"
#include "text_utf.h"

namespace {

class IniReader {
public:
    explicit IniReader(const std::wstring& path) : path_(path) {}

    std::u16string text(const wchar_t* key) const {
        std::wstring buffer(32768, L'\0');
        // A missing file, section or key gives the empty default, so callers cannot tell it from a
        // key without a value. The returned length leaves out the terminating NUL.
        DWORD length = GetPrivateProfileStringW(L"Standin", key, L"", &buffer[0],
                                                DWORD(buffer.size()), path_.c_str());
        return std::u16string(buffer.begin(), buffer.begin() + length);
    }
    std::string ascii(const wchar_t* key) const { return utf8FromUtf16(text(key)); }
    long long number(const wchar_t* key, long long fallback) const {
        return parseNumber(text(key), fallback);
    }
    // The comparison is exact: "TRUE" or "on" reads as false, like a missing key.
    bool flag(const wchar_t* key) const {
        std::string value = ascii(key);
        return value == "yes" || value == "Yes" || value == "true" || value == "1";
    }

private:
    std::wstring path_;
};

std::string slashForm(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// Splits at semicolons, trims spaces and drops empty items: "a; b;;" gives "a" and "b".
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    // start may equal the size, for empty text or after a final semicolon; that round finds an
    // empty item, drops it and moves start past the end.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        while (!item.empty() && item.back() == ' ') item.pop_back();
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        if (!item.empty()) items.push_back(item);
        start = end + 1;
    }
    return items;
}

}  // namespace

StandinConfig readStandinConfig(const std::wstring& home) {
    IniReader ini(home + L"standin.ini");
    StandinConfig c;
    c.createResult = ini.number(L"CreateResult", 0);
    c.createDelayMillis = ini.number(L"CreateDelayMillis", 0);
    c.refusesDump = ini.flag(L"RefusesDump");
    c.createWaitsForWindow = unescapeIniText(ini.text(L"CreateWaitsForWindow"));
    c.defaultStackSize = ini.number(L"DefaultStackSize", 0);
    c.rejectedOptions = splitList(ini.ascii(L"RejectOptions"));
    c.modules = splitList(ini.ascii(L"Modules"));
    c.recordedVariables = splitList(ini.ascii(L"RecordEnvironment"));
    c.recordMemoryStatus = ini.flag(L"RecordMemoryStatus");
    c.recordWorkingFolder = ini.flag(L"RecordWorkingFolder");
    c.recordClock = ini.flag(L"RecordClock");
    c.recordThreadStack = ini.flag(L"RecordThreadStack");
    for (const std::string& name : splitList(ini.ascii(L"MissingClasses")))
        c.missingClasses.push_back(slashForm(name));

    std::string helper = ini.ascii(L"LauncherHelper");
    c.launcherHelper = helper == "missing"   ? LauncherHelperMode::Missing
                     : helper == "no-method" ? LauncherHelperMode::NoMethod
                     : helper == "exit"      ? LauncherHelperMode::Exit
                                             : LauncherHelperMode::Present;

    std::string main = ini.ascii(L"MainMethod");
    c.mainMethod = main == "missing"          ? MainMethodMode::Missing
                 : main == "missing-silently" ? MainMethodMode::MissingSilently
                                              : MainMethodMode::Present;
    c.mainThrows = slashForm(ini.ascii(L"MainThrows"));
    c.mainThrowsMessage = unescapeIniText(ini.text(L"MainThrowsMessage"));
    c.stackTrace = unescapeIniText(ini.text(L"StackTrace"));
    c.printStackTraceThrows = ini.flag(L"PrintStackTraceThrows");
    c.emptyStackTrace = ini.flag(L"EmptyStackTrace");
    c.mainExits = !ini.text(L"MainExitCode").empty();
    c.mainExitCode = ini.number(L"MainExitCode", 0);
    c.mainRunMillis = ini.number(L"MainRunMillis", 0);
    c.windowWaitMillis = ini.number(L"WindowWaitMillis", 120000);
    c.mainWaitsForFile = unescapeIniText(ini.text(L"MainWaitsForFile"));
    c.mainWaitsForWindow = unescapeIniText(ini.text(L"MainWaitsForWindow"));
    c.mainPrint = unescapeIniText(ini.text(L"MainPrint"));
    c.mainPrintError = unescapeIniText(ini.text(L"MainPrintError"));

    std::string secondary = ini.ascii(L"SecondaryMain");
    c.secondaryMain = secondary == "void"  ? SecondaryMainForm::Void
                    : secondary == "int"   ? SecondaryMainForm::Int
                                           : SecondaryMainForm::None;
    c.secondaryMainResult = ini.number(L"SecondaryMainResult", 0);
    c.secondaryMainAnswersArgument = ini.flag(L"SecondaryMainAnswersArgument");
    c.secondaryMainRunMillis = ini.number(L"SecondaryMainRunMillis", 0);
    c.secondaryMainThrows = slashForm(ini.ascii(L"SecondaryMainThrows"));

    c.stopMethod = ini.ascii(L"StopMethod");
    c.stopMethodBlocks = ini.flag(L"StopMethodBlocks");
    c.stopMethodThrows = slashForm(ini.ascii(L"StopMethodThrows"));

    c.destroyDelayMillis = ini.number(L"DestroyDelayMillis", 0);
    c.attachResult = ini.number(L"AttachResult", 0);
    c.detachResult = ini.number(L"DetachResult", 0);
    return c;
}

namespace {
StandinConfig config;
// Lets threads that arrive together wait for a single read, without the guarded static that
// thread_slot.h rules out for these DLLs.
INIT_ONCE configRead = INIT_ONCE_STATIC_INIT;

// TRUE marks the initialisation as done; after FALSE the next caller would run it again.
BOOL CALLBACK readConfig(INIT_ONCE*, void*, void**) {
    config = readStandinConfig(recordHome());
    return TRUE;
}
}  // namespace

const StandinConfig& standinConfig() {
    InitOnceExecuteOnce(&configRead, readConfig, nullptr, nullptr);
    return config;
}
