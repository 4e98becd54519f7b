#pragma once
// A static text control turned into a hyperlink: its text is both label and
// address. Underlined, in the user's link colours, hand cursor, a tooltip
// with the address; a click opens the address. The control takes the width
// of its text.
#include <windows.h>

#include <string>

#include "platform/owned_gdi_object.h"

class LinkLabel {
public:
    // Opens an address; true on success.
    using AddressOpener = bool (*)(HWND owner, const std::wstring& address);

    LinkLabel();
    ~LinkLabel();
    LinkLabel(const LinkLabel&) = delete;
    LinkLabel& operator=(const LinkLabel&) = delete;

    // Subclasses the static control; the link lets go of it when the control
    // is destroyed. The LinkLabel must outlive the control or be destroyed
    // on the control's thread.
    bool attach(HWND control);

    HFONT underlinedFont() const { return static_cast<HFONT>(font_.get()); }

    COLORREF linkColor = RGB(0, 0, 255);
    COLORREF visitedColor = RGB(128, 0, 128);
    bool visited = false;
    AddressOpener openAddress;  // the shell unless replaced

private:
    static LRESULT CALLBACK subclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void fitToText();
    void paint(HDC dc);
    void click();
    void detach();

    HWND control_ = nullptr;
    HWND tooltip_ = nullptr;
    HCURSOR hand_ = nullptr;
    GdiObject font_;
    bool pressed_ = false;
};

// ShellExecuteW with the verb "open" and SW_SHOWNORMAL.
bool openAddressInShell(HWND owner, const std::wstring& address);
