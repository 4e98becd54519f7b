#include "clock_event.h"

#include <windows.h>

#include "record.h"
#include "standin_config.h"
#include "text_utf.h"

void recordClockEvent(const char* name) {
    if (!standinConfig().recordClock) return;
    // The precise system time is the host's real-time clock under Wine, so
    // a benchmark can set these moments against its own clock too.
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr unsigned long long kUnixEpochTicks = 116444736000000000ULL;  // 1970-01-01 in 100 ns since 1601
    long long micros = static_cast<long long>((ticks - kUnixEpochTicks) / 10);
    recordEvent(std::string("clock ") + name + " " + decimalText(micros));
}
