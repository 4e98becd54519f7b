#pragma once
// With RecordClock=yes: a line "clock <name> <microseconds>" from the
// system's performance counter, so a benchmark can time the launcher's
// steps between two events (the return of main and DestroyJavaVM, say).
void recordClockEvent(const char* name);
