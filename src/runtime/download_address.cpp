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

std::wstring builtInAddressFor(const std::wstring& builtIn, int32_t requiredMajor) {
    if (requiredMajor < 9 || builtIn.compare(0, 21, L"https://www.java.com/") != 0) return builtIn;
    int32_t version = requiredMajor;
    for (int32_t longTerm : {11, 17, 21, 25})
        if (requiredMajor <= longTerm) {
            version = longTerm;
            break;
        }
    std::wstring digits;
    for (; version > 0; version /= 10) digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + version % 10));
    return L"https://adoptium.net/temurin/releases/?version=" + digits;
}
