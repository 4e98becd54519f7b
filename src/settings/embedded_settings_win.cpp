#include "settings/embedded_settings.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "launcher/launcher.h"
#include "platform/text_conversion.h"

namespace {

HRSRC findRcData(HMODULE self, unsigned id, LANGID userLanguage) {
    LPCWSTR name = MAKEINTRESOURCEW(id);
    HRSRC neutral = FindResourceExW(self, RT_RCDATA, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    HRSRC user = FindResourceExW(self, RT_RCDATA, name, userLanguage);
    // A lookup for a missing language can itself fall back to the neutral entry; such a hit does
    // not count as the user's language, so that the primary language still gets its turn.
    if (user != nullptr && user != neutral) return user;
    HRSRC primary = FindResourceExW(self, RT_RCDATA, name, MAKELANGID(PRIMARYLANGID(userLanguage), SUBLANG_DEFAULT));
    return primary != nullptr ? primary : neutral;
}

std::vector<unsigned char> resourceBytes(HMODULE module, unsigned id, LANGID userLanguage) {
    std::vector<unsigned char> bytes;
    HRSRC resource = findRcData(module, id, userLanguage != 0 ? userLanguage : GetUserDefaultLangID());
    if (resource == nullptr) return bytes;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(module, resource);
    if (data != nullptr && size > 0) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        // Copied because the loaded resource is read-only memory, while deciphering writes over
        // its input.
        bytes.assign(p, p + size);
    }
    return bytes;
}

// Owners of the CryptoAPI objects of one deciphering.
struct CryptContext {
    HCRYPTPROV handle = 0;
    ~CryptContext() { if (handle) CryptReleaseContext(handle, 0); }
};
struct CryptHash {
    HCRYPTHASH handle = 0;
    ~CryptHash() { if (handle) CryptDestroyHash(handle); }
};
struct CryptKey {
    HCRYPTKEY handle = 0;
    ~CryptKey() { if (handle) CryptDestroyKey(handle); }
};

void decipherInPlace(std::vector<unsigned char>& bytes, const std::string& passphrase) {
    // Destructors run in reverse order of declaration, so the key and the hash go before the
    // context they were made in, on each early return too.
    CryptContext context;
    // CRYPT_VERIFYCONTEXT asks for no stored key container, so none has to exist in the user's
    // profile.
    if (!CryptAcquireContextW(&context.handle, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return;
    CryptHash hash;
    if (!CryptCreateHash(context.handle, CALG_MD5, 0, 0, &hash.handle)) return;
    if (!CryptHashData(hash.handle, reinterpret_cast<const BYTE*>(passphrase.data()),
                       static_cast<DWORD>(passphrase.size()), 0))
        return;
    CryptKey key;
    // The key comes from the finished hash, so all the passphrase must be hashed before this call.
    if (!CryptDeriveKey(context.handle, CALG_RC4, hash.handle, 0, &key.handle)) return;
    DWORD length = static_cast<DWORD>(bytes.size());
    if (CryptDecrypt(key.handle, 0, TRUE, 0, bytes.data(), &length) && length <= bytes.size())
        bytes.resize(length);
}

}  // namespace

std::wstring decipherResource(unsigned resourceId, const std::string& passphrase, void* module,
                              unsigned short userLanguage) {
    HMODULE source = module != nullptr ? static_cast<HMODULE>(module) : GetModuleHandleW(nullptr);
    std::vector<unsigned char> bytes = resourceBytes(source, resourceId, userLanguage);
    if (!bytes.empty()) decipherInPlace(bytes, passphrase);
    std::wstring text;
    text.reserve(bytes.size() / 2);
    // Low byte first: 0x41 0x00 gives 0x0041, the letter A. An odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

std::wstring embeddedSettingsText(const std::wstring& upgradeCode, void* module) {
    std::wstring passphrase = decipherResource(kPassphraseResource, toThreadCodePage(upgradeCode), module);
    // The passphrase is hashed as bytes, so the deciphered wide text is first converted to the
    // thread's code page, as the upgrade code was.
    return decipherResource(kSettingsResource, toThreadCodePage(passphrase), module);
}

EmbeddedSettingsState embeddedSettingsState(const std::wstring& upgradeCode, void* module) {
    std::wstring passphrase = decipherResource(kPassphraseResource, toThreadCodePage(upgradeCode), module);
    if (decipherResource(kSettingsResource, toThreadCodePage(passphrase), module).empty())
        return EmbeddedSettingsState::None;
    return isStoredPassphrase(passphrase) ? EmbeddedSettingsState::Readable : EmbeddedSettingsState::Unreadable;
}

// The leading :: is needed because the member's name hides the free function here.
std::wstring Launcher::embeddedSettingsText() { return ::embeddedSettingsText(upgradeCode); }
