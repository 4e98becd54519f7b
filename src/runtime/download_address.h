#pragma once
// The address that the runtime-not-found messages send the user to: the
// link of dialog 201 and the console launcher's line below the same text.
#include <string>

// Whether a "Download URL" setting may stand in for the built-in address.
// The link opens the address through the shell, which would as gladly run a
// program or open a file: only a web address (http or https, with a host)
// qualifies. The scheme is taken in lower case only, as every address
// that a browser shows is written.
bool isDownloadAddress(const std::wstring& address);

// The setting's address when it qualifies, otherwise the built-in one.
const std::wstring& chooseDownloadAddress(const std::wstring& setting, const std::wstring& builtIn);

// What the settings say about the runtime-not-found messages.
struct RuntimeNotFoundSettings {
    std::wstring downloadUrl;  // "Download URL" as written; checked where it is used
};
