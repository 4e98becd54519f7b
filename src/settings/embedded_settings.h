#pragma once
// Settings text carried in the executable as two enciphered RCDATA
// resources: 9000 holds the passphrase of 8000, and 9000 itself is
// enciphered with the "Upgrade Code".
#include <string>

constexpr unsigned kPassphraseResource = 9000;
constexpr unsigned kSettingsResource = 8000;

// The resource's bytes deciphered with the passphrase (MD5 of it, RC4 key as
// the base cryptographic provider derives it), read as UTF-16LE. `module` is
// the module (an HMODULE) whose resources are read; null means the executable.
// The resource is taken in the user's language, else in its primary
// language, else the neutral one; `userLanguage` (a LANGID) stands for the
// user's default language when it is not 0.
std::wstring decipherResource(unsigned resourceId, const std::string& passphrase, void* module = nullptr,
                              unsigned short userLanguage = 0);
std::wstring embeddedSettingsText(const std::wstring& upgradeCode, void* module = nullptr);

// Whether the executable carries embedded settings, and whether they can be
// read with the settings file's "Upgrade Code". The passphrase that
// embed-settings stores is printable ASCII: anything else deciphered from
// resource 9000 means the code is not the one the settings were embedded
// with, and the text of 8000 is noise.
enum class EmbeddedSettingsState { None, Readable, Unreadable };
EmbeddedSettingsState embeddedSettingsState(const std::wstring& upgradeCode, void* module = nullptr);
bool isStoredPassphrase(const std::wstring& passphrase);
