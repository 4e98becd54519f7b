#pragma once
// Reading and answering the top-level windows of another process.
#include <windows.h>

#include <string>
#include <vector>

// Visible top-level windows whose process is one of the given ids.
std::vector<HWND> visibleTopLevelWindows(const std::vector<DWORD>& processIds);

// The window (with its styles, class style and place on the screen) and
// every child control (class, id, text, style, enabled, visible, icon) as
// one JSON object.
std::string describeWindow(HWND window, DWORD processId);

// An answer: "click:ID", "close" (WM_CLOSE), "sysclose" (SC_CLOSE),
// "escape" (the Escape key), "select:FOLDER" (a folder browser: select the
// folder and confirm) or "wait" (no action). "A>B" gives A at once and B
// when the window has been disabled (a modal window of its own was up) and
// is enabled again and B can be given (a button to click is enabled: the
// window may enable it only after the modal window has ended); applyAnswer
// takes single answers only.
bool isValidAnswer(const std::wstring& answer);

// Acts on the window; false with a reason when the answer could not be given.
bool applyAnswer(HWND window, const std::wstring& answer, std::wstring& error);
// False while a click's button is missing, disabled or hidden.
bool answerCanBeGiven(HWND window, const std::wstring& answer);
