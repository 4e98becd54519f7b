#pragma once
// The probe's commands besides "run", and what every command reports with.
#include <windows.h>

// A usage error: an "error" record, exit code 2.
int usage(const wchar_t* problem);
// A failed call: an "error" record with the Windows error code, exit code 3.
int failure(const wchar_t* what, DWORD code);
// A decimal number that is the whole text.
bool parseCount(const wchar_t* text, DWORD& value);

// probe embed EXE ID FILE [ID FILE...]
int embedCommand(int argc, wchar_t** argv);
// probe channel NAME HOLD_FILE
int channelCommand(int argc, wchar_t** argv);
