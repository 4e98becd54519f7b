#pragma once
// The trace line of one runtime candidate: where it came from, its home and
// version, and whether it was taken or why it was passed over.
#include <string>

#include "runtime/java_version.h"

// version null: unknown; refusal null: usable, otherwise why it was passed
// over. Costs nothing when no trace is written.
void traceCandidate(const wchar_t* source, const std::wstring& detail, const std::wstring& home,
                    const JavaVersion* version, const wchar_t* refusal);
