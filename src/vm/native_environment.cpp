/*
 * Assembles search path texts by plain string work; %Path% stays a reference for the caller to
 * expand.
 */
#include "vm/native_environment.h"

namespace {
void appendWithSeparator(std::wstring& text, const std::wstring& value) {
    text += value;
    // An empty value still adds a separator, while "C:\a;" gains no second one.
    if (value.empty() || value.back() != L';') text += L';';
}
}  // namespace

std::wstring removePathComponents(const std::wstring& path, unsigned count) {
    std::wstring result = path;
    for (unsigned i = 0; i < count; ++i) {
        // With count 3, C:\jre\bin\server\jvm.dll loses jvm.dll, server and bin in turn, leaving
        // C:\jre.
        size_t slash = result.rfind(L'\\');
        if (slash == std::wstring::npos) break;
        result.erase(slash);
    }
    return result;
}

std::wstring nativeLibraryPathText(const std::wstring& libraryPath, const std::wstring& launcherFolder,
                                   const std::wstring& vmLibraryPath) {
    std::wstring text;
    appendWithSeparator(text, libraryPath);
    text += launcherFolder;
    text += L";.;%Path%;";
    text += runtimeHomeOf(vmLibraryPath);
    text += L"\\lib";
    return text;
}

std::wstring processPathText(const std::wstring& systemPath, const std::wstring& vmLibraryPath) {
    std::wstring text;
    // Skipped when empty, since a lone ";" would put an empty entry first.
    if (!systemPath.empty()) appendWithSeparator(text, systemPath);
    text += L"%Path%;";
    text += runtimeBinFolderOf(vmLibraryPath);
    return text;
}
