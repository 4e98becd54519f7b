/*
 * Supplies the Windows check and short path lookup for withCarriablePaths, and turns its result
 * into option text.
 */
#include <windows.h>

#include "platform/text_conversion.h"
#include "vm/code_page_paths.h"
#include "vm/vm_option_text.h"

bool carriedByThreadCodePage(const std::wstring& text) {
    // Converts there and back: a character replaced on the way makes the texts differ.
    return fromCodePage(toThreadCodePage(text), CP_THREAD_ACP) == text;
}

std::wstring carriableShortPath(const std::wstring& path) {
    DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return path;  // no such file, or no short form to be had
    std::wstring shortPath(needed, L'\0');
    DWORD length = GetShortPathNameW(path.c_str(), &shortPath[0], needed);
    // Success gives the length without the terminator, so it is below `needed`; a larger value
    // means the buffer was too small.
    if (length == 0 || length >= needed) return path;
    shortPath.resize(length);
    return carriedByThreadCodePage(shortPath) ? shortPath : path;
}

std::string pathListOption(const std::wstring& name, const std::wstring& paths) {
    return toThreadCodePage(name + withCarriablePaths(paths, carriedByThreadCodePage, carriableShortPath));
}
