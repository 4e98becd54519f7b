/*
 * Writes one trace line per runtime candidate, with fixed words in place of a null version or
 * refusal.
 */
#include "runtime/candidate_trace.h"

#include "platform/trace.h"

void traceCandidate(const wchar_t* source, const std::wstring& detail, const std::wstring& home,
                    const JavaVersion* version, const wchar_t* refusal) {
    if (!isTracing()) return;
    // The temporary from toString() lives until trace() returns, so its pointer stays valid.
    trace({L"candidate ", source, detail.c_str(), L" home ", home.c_str(), L" version ",
           version != nullptr ? version->toString().c_str() : L"unknown",
           refusal != nullptr ? L": passed over, " : L": usable", refusal != nullptr ? refusal : L""});
}
