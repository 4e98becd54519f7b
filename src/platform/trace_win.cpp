#include <windows.h>

#include "platform/environment_variable.h"
#include "platform/text_conversion.h"
#include "platform/trace.h"

namespace {
// Open for the whole run once LX_TRACE names a file that can be opened, and
// closed by the end of the process: a plain handle, as an object with a
// destructor at namespace scope would need the C runtime's exit table.
HANDLE traceFile = nullptr;
}  // namespace

void startTrace() {
    if (traceFile != nullptr) return;
    std::wstring path;
    // Appending only: a companion launcher writes to the same file.
    if (variableValue(L"LX_TRACE", path))
        traceFile = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (traceFile == INVALID_HANDLE_VALUE) traceFile = nullptr;
}

bool isTracing() { return traceFile != nullptr; }

void trace(std::initializer_list<const wchar_t*> parts) {
    if (!isTracing()) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::wstring line = traceTimestamp(&now.wYear);
    for (const wchar_t* part : parts) line += part;
    line += L"\r\n";
    std::string text = toCodePage(line, CP_UTF8);
    DWORD written;
    WriteFile(traceFile, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
