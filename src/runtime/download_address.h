#pragma once
// The address that the runtime-not-found messages send the user to: the
// link of dialog 201 and the console launcher's line below the same text.
#include <cstdint>
#include <string>

// Whether a "Download URL" setting may stand in for the built-in address.
// The link opens the address through the shell, which would as gladly run a
// program or open a file: only a web address (http or https, with a host)
// qualifies. The scheme is taken in lower case only, as every address
// that a browser shows is written.
bool isDownloadAddress(const std::wstring& address);

// The setting's address when it qualifies, otherwise the built-in one.
const std::wstring& chooseDownloadAddress(const std::wstring& setting, const std::wstring& builtIn);

// The built-in address for an application that needs Java `requiredMajor`
// or later (0: any version): the java.com pages the built-in texts name
// offer Java 8 only, so such an application is sent instead to a page of
// current runtimes with the version in it, the first long-term version
// that it can use (11, 17, 21, 25; the version itself beyond them). An
// address the image was branded with stays.
std::wstring builtInAddressFor(const std::wstring& builtIn, int32_t requiredMajor);

// What the settings say about the runtime-not-found messages.
struct RuntimeNotFoundSettings {
    std::wstring downloadUrl;  // "Download URL" as written; checked where it is used
};
