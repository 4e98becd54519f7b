#pragma once
// A trace of what the launcher did and why, appended to the file that the
// environment variable LX_TRACE names: UTF-8, one event a line, each with a
// timestamp. Without the variable nothing is opened and every call returns
// at once; a file that cannot be opened is the same as none.
#include <initializer_list>
#include <string>

void startTrace();
bool isTracing();
// One event: the parts joined as they are.
void trace(std::initializer_list<const wchar_t*> parts);

// "2026-12-15 14:02:03.125 " from the fields of a SYSTEMTIME, in its order:
// year, month, weekday, day, hour, minute, second, milliseconds.
std::wstring traceTimestamp(const unsigned short fields[8]);
