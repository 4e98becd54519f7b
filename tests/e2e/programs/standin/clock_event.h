#pragma once
// With RecordClock=yes: a line "clock <name> <microseconds>", the system
// time in microseconds since 1970, so a benchmark can time the launcher's
// steps between two events (the return of main and DestroyJavaVM, say) or
// from a moment of its own (the start of a process).
void recordClockEvent(const char* name);
