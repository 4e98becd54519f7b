#include "runtime/download_address.h"

bool isDownloadAddress(const std::wstring& address) {
    size_t host = address.compare(0, 8, L"https://") == 0 ? 8 : address.compare(0, 7, L"http://") == 0 ? 7 : 0;
    // A host must follow; spaces, quotes and control characters would let
    // the shell read the rest as something else.
    if (host == 0 || host == address.size() || address[host] == L'/') return false;
    for (wchar_t c : address)
        if (c <= L' ' || c == 0x7F || c == L'"') return false;
    return true;
}

const std::wstring& chooseDownloadAddress(const std::wstring& setting, const std::wstring& builtIn) {
    return isDownloadAddress(setting) ? setting : builtIn;
}
