/*
 * Lets the user pick a folder and hands its path back through the reference, which changes only on
 * success. The functions are looked up first, so a system that lacks one of them gives false
 * before COM is started.
 */
#include <shlobj.h>

#include "messages/messages.h"
#include "platform/system_entry_point_win.h"
#include "runtime/runtime_not_found_dialog.h"

// The shell and COM are bound here, when the user asks for the browser: no
// other start needs them.
bool browseForRuntimeFolder(HWND owner, std::wstring& folder) {
    auto browse = systemFunction<decltype(&SHBrowseForFolderW)>(L"shell32.dll", "SHBrowseForFolderW");
    auto pathOf = systemFunction<decltype(&SHGetPathFromIDListW)>(L"shell32.dll", "SHGetPathFromIDListW");
    auto initialise = systemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    auto uninitialise = systemFunction<decltype(&CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    auto release = systemFunction<decltype(&CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
    if (browse == nullptr || pathOf == nullptr || initialise == nullptr || uninitialise == nullptr ||
        release == nullptr)
        return false;

    // The browser's newer look runs on COM in a single-threaded apartment.
    HRESULT com = initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    std::wstring title = loadText(kBrowseForRuntimeTitle);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;

    bool picked = false;
    PIDLIST_ABSOLUTE item = browse(&info);
    // Null means that the user cancelled.
    if (item != nullptr) {
        wchar_t path[MAX_PATH] = {};
        // A shell item without a file system path gives no usable text and counts as no choice.
        if (pathOf(item, path) && path[0] != L'\0') {
            folder = path;
            picked = true;
        }
        // The item list belongs to the caller and was allocated by the shell with COM's task
        // allocator.
        release(item);
    }
    // S_FALSE, COM already running on this thread, also succeeds and needs its own matching call;
    // a failed start must not be matched by one.
    if (SUCCEEDED(com)) uninitialise();
    return picked;
}
