#include "runtime/registry_text.h"

#include <vector>

#include "vm/vm_option_text.h"

namespace {
// Far beyond any folder path; a longer text is not taken as one. What
// follows the first NUL, however long, does not count.
constexpr size_t kLongestText = 32767;
}

bool readRegistryText(HKEY key, const wchar_t* valueName, std::wstring& text) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        LONG status = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS || size == 0) return false;
        if (type != REG_SZ && type != REG_EXPAND_SZ) return false;

        // Room for a terminator the stored value may lack, and for an odd size.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
        DWORD read = size;
        status = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read);
        if (status == ERROR_MORE_DATA) continue;  // the value grew in between
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;

        size_t units = read / sizeof(wchar_t);
        size_t length = 0;
        while (length < units && buffer[length] != L'\0') ++length;
        if (length > kLongestText) return false;
        text.assign(buffer.data(), length);
        if (type == REG_EXPAND_SZ) expandEnvironment(text);
        return true;
    }
    return false;
}
