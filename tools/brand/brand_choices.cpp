#include "brand/brand_choices.h"

#include <algorithm>

#include "brand/download_address_resources.h"
#include "brand/icon_file.h"
#include "brand/icon_resources.h"
#include "brand/message_resources.h"
#include "settings/settings_cipher.h"
#include "settings/settings_text_decoding.h"

namespace {

constexpr std::uint16_t kIcon = 3, kDialog = 5, kString = 6, kRcData = 10, kGroupIcon = 14, kVersion = 16,
                        kManifest = 24;
constexpr std::uint16_t kEmbeddedPassphrase = 9000, kEmbeddedSettings = 8000;
constexpr std::uint16_t kGerman = 0x407;

bool has(const std::vector<ImageResource>& resources, std::uint16_t type, std::uint16_t name) {
    return std::any_of(resources.begin(), resources.end(), [&](const ImageResource& r) {
        return !r.type.isName && r.type.id == type && !r.name.isName && r.name.id == name;
    });
}

ImageResource resource(std::uint16_t type, std::uint16_t name, std::uint16_t language, std::string data) {
    ImageResource r;
    r.type.id = type;
    r.name.id = name;
    r.language = language;
    r.data = std::move(data);
    return r;
}

void removeResource(std::vector<ImageResource>& resources, std::uint16_t type, std::uint16_t name) {
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [&](const ImageResource& r) {
                                       return !r.type.isName && r.type.id == type && !r.name.isName && r.name.id == name;
                                   }),
                    resources.end());
}

bool printableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

void removeType(std::vector<ImageResource>& resources, std::uint16_t type) {
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [&](const ImageResource& r) { return !r.type.isName && r.type.id == type; }),
                    resources.end());
}

bool textOf(const std::string& utf8, const char* what, const std::u16string& fallback, std::u16string& out,
            std::string& error) {
    if (utf8.empty()) {
        out = fallback;
        return true;
    }
    if (!utf16FromUtf8(utf8, out)) {
        error = std::string("the ") + what + " is not UTF-8 text";
        return false;
    }
    if (std::any_of(out.begin(), out.end(), [](char16_t c) { return c < 0x20; })) {
        error = std::string("the ") + what + " holds a control character";
        return false;
    }
    return true;
}

std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

bool utf16FromUtf8(const std::string& text, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code;
        size_t length;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07;
            length = 4;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return true;
}

std::string utf8FromUtf16(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

namespace {
// Removes every element with the tag, and the line end after it.
void removeElements(std::string& xml, const std::string& tag) {
    for (size_t at = xml.find("<" + tag); at != std::string::npos; at = xml.find("<" + tag, at)) {
        char after = at + 1 + tag.size() < xml.size() ? xml[at + 1 + tag.size()] : '\0';
        if (after != ' ' && after != '>' && after != '/') {
            ++at;
            continue;
        }
        size_t end = xml.find("</" + tag + ">", at);
        size_t selfClosed = xml.find("/>", at);
        size_t close = xml.find('>', at);
        if (close != std::string::npos && selfClosed + 1 == close) end = close + 1;
        else if (end != std::string::npos) end += tag.size() + 3;
        else end = xml.size();
        if (end < xml.size() && xml[end] == '\n') ++end;
        xml.erase(at, end - at);
    }
}
}  // namespace

bool manifestWithDpiAwareness(const std::string& manifest, const std::string& kind, std::string& result,
                              std::string& error) {
    static const char aware2005[] = "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">";
    static const char aware2016[] = "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">";
    std::string declared;
    if (kind == "per-monitor")
        declared = std::string(aware2005) + "true/PM</dpiAware>\n" + aware2016 +
                   "PerMonitorV2, PerMonitor, system</dpiAwareness>\n";
    else if (kind == "system")
        declared = std::string(aware2005) + "true</dpiAware>\n";
    else if (kind != "unaware") {
        error = "the DPI awareness '" + kind + "' is none of per-monitor, system and unaware";
        return false;
    }
    result = manifest;
    removeElements(result, "dpiAware");
    removeElements(result, "dpiAwareness");
    const std::string settings = "<windowsSettings>";
    size_t at = result.find(settings);
    if (at == std::string::npos) {
        error = "the image's manifest has no windowsSettings";
        return false;
    }
    at += settings.size();
    if (at < result.size() && result[at] == '\n') ++at;
    else if (!declared.empty()) declared = "\n" + declared;
    result.insert(at, declared);
    return true;
}

bool checkLauncherName(const std::string& name, std::string& error) {
    bool usable = !name.empty() && name.size() <= 100 && name.back() != '.' && name.back() != ' ';
    for (char c : name)
        usable = usable && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                            c == '.' || c == '_' || c == '-');
    if (usable) {
        std::string upper = name.substr(0, name.find('.'));
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                              "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                              "LPT6", "LPT7", "LPT8", "LPT9"};
        for (const char* device : devices) usable = usable && upper != device;
    }
    if (!usable)
        error = "the name '" + name +
                "' is not usable as a file name: letters, digits, space, '.', '_' and '-' only, at most 100, "
                "no trailing dot or space, no device name";
    return usable;
}

bool isLauncherImage(const std::vector<ImageResource>& resources) {
    // What every image of ours keeps through any branding: the first block
    // of its messages (in whatever languages it was given), both dialogs and
    // the manifest.
    bool strings = std::any_of(resources.begin(), resources.end(), [](const ImageResource& r) {
        return !r.type.isName && r.type.id == kString && !r.name.isName && r.name.id == 13;
    });
    return strings && has(resources, kDialog, 201) && has(resources, kDialog, 231) && has(resources, kManifest, 1);
}

bool applyBrandChoices(const BrandChoices& choices, std::vector<ImageResource>& resources, std::string& error) {
    std::string name = choices.name.empty() ? "launcher" : choices.name;
    if (!choices.name.empty() && !checkLauncherName(choices.name, error)) return false;
    VersionTexts texts;
    std::string fileVersion = choices.fileVersion.empty() ? choices.productVersion : choices.fileVersion;
    if (!choices.productVersion.empty() && !parseFourPartVersion(choices.productVersion, texts.productVersion, error))
        return false;
    if (!fileVersion.empty() && !parseFourPartVersion(fileVersion, texts.fileVersion, error)) return false;
    std::u16string company, description, copyright, productName;
    if (!textOf(choices.company, "company", u"", company, error) ||
        !textOf(choices.description, "description", u"Java-Anwendungsstarter", description, error) ||
        !textOf(choices.copyright, "copyright", u"", copyright, error) ||
        !textOf(choices.productName, "product name", u"Java Launcher", productName, error))
        return false;
    auto versionText = [](const FourPartVersion& v) {
        std::string text;
        for (int i = 0; i < 4; ++i) text += (i ? "." : "") + std::to_string(v.parts[i]);
        return ascii(text);
    };
    if (!company.empty()) texts.strings.push_back({u"CompanyName", company});
    texts.strings.push_back({u"FileDescription", description});
    texts.strings.push_back({u"FileVersion", versionText(texts.fileVersion)});
    texts.strings.push_back({u"InternalName", ascii(name)});
    if (!copyright.empty()) texts.strings.push_back({u"LegalCopyright", copyright});
    texts.strings.push_back({u"OriginalFilename", ascii(name + ".exe")});
    texts.strings.push_back({u"ProductName", productName});
    texts.strings.push_back({u"ProductVersion", versionText(texts.productVersion)});
    std::string version = buildVersionResource(texts);
    if (version.size() > 0xFFFF) {
        error = "the version texts are too long for the version resource (64 KB in all)";
        return false;
    }

    IconResources icons;
    if (choices.icon) {
        if (!checkIconFile(choices.iconFile, error)) return false;
        icons = iconResources(choices.iconFile, 1);
    }

    std::string manifest;
    if (!choices.dpiAwareness.empty()) {
        auto own = std::find_if(resources.begin(), resources.end(), [](const ImageResource& r) {
            return !r.type.isName && r.type.id == kManifest && !r.name.isName && r.name.id == 1;
        });
        if (own == resources.end()) {
            error = "the image has no manifest";
            return false;
        }
        if (!manifestWithDpiAwareness(own->data, choices.dpiAwareness, manifest, error)) return false;
    }

    std::string passphraseResource, settingsResource;
    if (choices.settings) {
        // The launcher narrows both keys to its ANSI code page; only ASCII
        // narrows to the same bytes on every machine.
        if (choices.passphrase.empty() || !printableAscii(choices.passphrase)) {
            error = "the passphrase must be printable ASCII and not empty";
            return false;
        }
        if (choices.upgradeCode.empty() || !printableAscii(choices.upgradeCode)) {
            error = "the upgrade code must be printable ASCII and not empty";
            return false;
        }
        std::u16string settings;
        std::string why;
        if (!decodeSettingsFile(choices.settingsFile, settings, why)) {
            error = "the settings are not usable: " + why;
            return false;
        }
        if (settings.empty()) {
            error = "the settings text is empty";
            return false;
        }
        std::u16string passphrase(choices.passphrase.begin(), choices.passphrase.end());
        std::vector<std::uint8_t> enciphered = encipherText(passphrase, choices.upgradeCode);
        passphraseResource.assign(enciphered.begin(), enciphered.end());
        enciphered = encipherText(withCrLfLineEnds(settings), choices.passphrase);
        settingsResource.assign(enciphered.begin(), enciphered.end());
    }

    std::vector<ImageResource> working = resources;
    if (!choices.messageFiles.empty()) {
        std::vector<MessageFile> files;
        for (const auto& given : choices.messageFiles) {
            MessageFile file;
            if (!parseMessageFile(given.second, file, error)) {
                error = "the messages " + given.first + " are not usable: " + error;
                return false;
            }
            files.push_back(file);
        }
        if (!applyMessageFiles(files, working, error)) return false;
    }
    if (!choices.downloadUrl.empty() && !applyDownloadAddress(choices.downloadUrl, working, error)) return false;

    // Everything is checked: now the resources change.
    if (!choices.dpiAwareness.empty())
        for (ImageResource& r : working)
            if (!r.type.isName && r.type.id == kManifest && !r.name.isName && r.name.id == 1) r.data = manifest;
    if (choices.settings) {
        removeResource(working, kRcData, kEmbeddedPassphrase);
        removeResource(working, kRcData, kEmbeddedSettings);
        working.push_back(resource(kRcData, kEmbeddedPassphrase, 0, passphraseResource));
        working.push_back(resource(kRcData, kEmbeddedSettings, 0, settingsResource));
    }
    removeType(working, kVersion);
    working.push_back(resource(kVersion, 1, kGerman, version));
    if (choices.icon) {
        removeType(working, kIcon);
        removeType(working, kGroupIcon);
        for (size_t i = 0; i < icons.images.size(); ++i)
            working.push_back(resource(kIcon, static_cast<std::uint16_t>(1 + i), kGerman, icons.images[i]));
        working.push_back(resource(kGroupIcon, 1, kGerman, icons.group));
    }
    resources = std::move(working);
    return true;
}
