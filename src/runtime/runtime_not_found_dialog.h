#pragma once
// The dialog shown when no runtime fits: it says which Java is needed, links
// to the download page and lets the user pick an installed runtime folder.
#include <windows.h>

#include <string>

#include "runtime/link_label.h"

constexpr int kRuntimeNotFoundDialogId = 201;

class RuntimeNotFoundDialog {
public:
    // Asks the user for a folder; false when the user cancels.
    using FolderPicker = bool (*)(HWND owner, std::wstring& folder);

    // The dialog keeps a reference to the address, which must outlive it.
    RuntimeNotFoundDialog(const std::wstring& message, const std::wstring& downloadAddress, int jvmType);
    RuntimeNotFoundDialog(const std::wstring& message, std::wstring&& downloadAddress, int jvmType) = delete;

    // Modal; IDOK (only with a VM library chosen), IDCANCEL, or -1 when the
    // dialog cannot be created.
    INT_PTR show(HWND owner);

    std::wstring message;
    const std::wstring& downloadAddress;  // control 205 shows and opens it
    int jvmType;
    std::wstring chosenFolder;     // ends in a backslash
    std::wstring chosenVmLibrary;  // empty while the folder offers none
    FolderPicker pickFolder;       // the shell's folder browser unless replaced
    LinkLabel link;                // the download address, control 205
};

// The shell's folder browser with the launcher's title (string 214).
bool browseForRuntimeFolder(HWND owner, std::wstring& folder);
