#include <windows.h>

#include <cwchar>

#include "platform/environment_variable.h"
#include "vm/vm_option_text.h"

namespace {

// ExpandEnvironmentStringsW works on counted strings of at most this many
// characters; a longer text or result would come back cut.
const size_t kSystemLimit = 32767;

bool expandBySystem(const std::wstring& text, std::wstring& result) {
    DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0 || needed > kSystemLimit) return false;
    std::wstring buffer(needed, L'\0');
    DWORD written = ExpandEnvironmentStringsW(text.c_str(), &buffer[0], needed);
    if (written == 0 || written > needed) return false;
    buffer.resize(std::wcslen(buffer.c_str()));
    result = std::move(buffer);
    return true;
}

// The system's rule, reference by reference: a defined %name% is replaced,
// an undefined one stays as written, closing "%" included.
std::wstring expandByReferences(const std::wstring& text) {
    std::wstring result;
    result.reserve(text.size());
    std::wstring value;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find(L'%', at);
        size_t close = open == std::wstring::npos ? open : text.find(L'%', open + 1);
        if (close == std::wstring::npos) {
            result.append(text, at, std::wstring::npos);
            break;
        }
        result.append(text, at, open - at);
        if (variableValue(text.substr(open + 1, close - open - 1), value)) result += value;
        else result.append(text, open, close - open + 1);
        at = close + 1;
    }
    return result;
}

}  // namespace

void expandEnvironment(std::wstring& text) {
    if (text.find(L'%') == std::wstring::npos) return;  // nothing to expand
    std::wstring result;
    if (text.size() < kSystemLimit && expandBySystem(text, result)) text = std::move(result);
    else text = expandByReferences(text);
}
