#pragma once
// Reading and answering the top-level windows of another process.
#include <windows.h>

#include <string>
#include <vector>

// Visible top-level windows whose process is one of the given ids.
std::vector<HWND> visibleTopLevelWindows(const std::vector<DWORD>& processIds);

// The window and every child control (class, id, text, style, enabled,
// visible, icon) as one JSON object.
std::string describeWindow(HWND window, DWORD processId);

// An answer: "click:ID", "close" (WM_CLOSE), "sysclose" (SC_CLOSE),
// "escape" (the Escape key) or "wait" (no action).
bool isValidAnswer(const std::wstring& answer);

// Acts on the window; false with a reason when the answer could not be given.
bool applyAnswer(HWND window, const std::wstring& answer, std::wstring& error);
