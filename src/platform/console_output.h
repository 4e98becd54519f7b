#pragma once
// The console launcher is the same program linked for the console
// subsystem: it tells itself apart by its own image's header, and writes
// what the windowed launcher would show in a window to standard error.
#include <string>

bool isConsoleImage();

// The text through WriteConsoleW on a console, as UTF-8 without a byte
// order mark to a file or a pipe. A missing, closed or broken standard
// error handle takes nothing and fails nothing.
void writeStandardError(const std::wstring& text);
