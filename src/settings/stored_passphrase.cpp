#include "settings/embedded_settings.h"

bool isStoredPassphrase(const std::wstring& passphrase) {
    if (passphrase.empty()) return false;
    for (wchar_t c : passphrase)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}
