#include <shlobj.h>

#include "messages/messages.h"
#include "runtime/runtime_not_found_dialog.h"

bool browseForRuntimeFolder(HWND owner, std::wstring& folder) {
    // The browser's newer look runs on COM in a single-threaded apartment.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    std::wstring title = loadText(kBrowseForRuntimeTitle);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;

    bool picked = false;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (item != nullptr) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(item, path) && path[0] != L'\0') {
            folder = path;
            picked = true;
        }
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return picked;
}
