#pragma once
// What an application chooses for its launcher, checked and applied to the
// resources of a finished launcher image. Every resource that no choice
// replaces stays as it is.
#include <string>
#include <vector>

#include "brand/pe_resources.h"
#include "brand/version_info.h"

struct BrandChoices {
    std::string name;  // the executable's name without ".exe"; empty keeps "launcher"
    bool icon = false;
    std::string iconFile;  // the .ico file's bytes
    // UTF-8; empty keeps the launcher's own (company and copyright: none).
    std::string productName, company, description, copyright;
    std::string productVersion, fileVersion;  // "A.B.C.D"; empty: 1.0.0.0, the file version the product's
    // "per-monitor" (what java.exe declares since Java 9, the image's own),
    // "system" (system awareness only, for Java 8 programs) or "unaware";
    // empty keeps the image's manifest as it is.
    std::string dpiAwareness;
    // Message files (messages/README.md), each with the name it is known by
    // in a refusal; the image then holds exactly their languages.
    std::vector<std::pair<std::string, std::string>> messageFiles;  // name, bytes
    // The runtime download page (UTF-8) in place of the messages' own, in
    // every language; empty keeps them.
    std::string downloadUrl;
    // Settings to embed, enciphered as embed-settings does (RCDATA 9000 and 8000).
    bool settings = false;
    std::string settingsFile;  // the file's bytes: UTF-8, or UTF-16LE with its mark
    std::string upgradeCode, passphrase;
};

// The name as a Windows file name: letters, digits, space, '.', '_' and
// '-', at most 100, no trailing dot or space, no device name.
bool checkLauncherName(const std::string& name, std::string& error);

// The image is one of ours: the first string block of the launcher's
// messages in any language, dialogs 201 and 231, and a manifest, which
// every branding keeps.
bool isLauncherImage(const std::vector<ImageResource>& resources);

// False with the reason for a bad choice; the resources are then unchanged.
bool applyBrandChoices(const BrandChoices& choices, std::vector<ImageResource>& resources, std::string& error);

// The launcher's manifest with the DPI awareness of `kind` (see BrandChoices)
// in its windowsSettings in place of the one it declares.
bool manifestWithDpiAwareness(const std::string& manifest, const std::string& kind, std::string& result,
                              std::string& error);

// Strict UTF-8 to UTF-16: false for bytes that are not well-formed UTF-8.
bool utf16FromUtf8(const std::string& text, std::u16string& out);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16(const std::u16string& text);
