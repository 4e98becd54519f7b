#include "runtime/registry_text.h"

#include <vector>

namespace {
// Far beyond any folder path; a larger value is not taken as one.
constexpr DWORD kLargestValueBytes = 32768 * sizeof(wchar_t);
}

bool readRegistryText(HKEY key, const wchar_t* valueName, std::wstring& text) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        LONG status = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS || size == 0 || size > kLargestValueBytes) return false;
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
        std::wstring value(buffer.data(), length);
        if (type == REG_EXPAND_SZ && !value.empty()) {
            DWORD needed = ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
            if (needed > 0) {
                std::wstring expanded(needed, L'\0');
                DWORD written = ExpandEnvironmentStringsW(value.c_str(), &expanded[0], needed);
                if (written > 0 && written <= needed) {
                    expanded.resize(written - 1);
                    value = expanded;
                }
            }
        }
        text = value;
        return true;
    }
    return false;
}
