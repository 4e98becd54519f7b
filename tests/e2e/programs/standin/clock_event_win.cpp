#include "clock_event.h"

#include <windows.h>

#include "record.h"
#include "standin_config.h"
#include "text_utf.h"

void recordClockEvent(const char* name) {
    if (!standinConfig().recordClock) return;
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    long long micros = now.QuadPart / frequency.QuadPart * 1000000 +
                       now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
    recordEvent(std::string("clock ") + name + " " + decimalText(micros));
}
