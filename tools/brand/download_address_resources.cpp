#include "brand/download_address_resources.h"

#include "brand/brand_choices.h"
#include "brand/dialog_template.h"

namespace {

constexpr std::uint16_t kDialog = 5, kString = 6;
constexpr std::uint16_t kAddressString = 232, kAddressDialog = 201, kAddressItem = 205;
constexpr size_t kLongestAddress = 2048;

bool isType(const ImageResource& r, std::uint16_t type, std::uint16_t name) {
    return !r.type.isName && r.type.id == type && !r.name.isName && r.name.id == name;
}

}  // namespace

bool checkDownloadAddress(const std::string& address, std::string& error) {
    size_t host = address.compare(0, 8, "https://") == 0 ? 8 : address.compare(0, 7, "http://") == 0 ? 7 : 0;
    bool plain = true;
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F || c == '"') plain = false;
    if (host == 0 || host == address.size() || address[host] == '/' || !plain) {
        error = "the download address must be an http:// or https:// address with a host, without spaces or quotes";
        return false;
    }
    if (address.size() > kLongestAddress) {
        error = "the download address is longer than " + std::to_string(kLongestAddress) + " characters";
        return false;
    }
    return true;
}

bool applyDownloadAddress(const std::string& address, std::vector<ImageResource>& resources, std::string& error) {
    if (!checkDownloadAddress(address, error)) return false;
    std::u16string text;
    // Every byte was checked to be printable ASCII or above; what is above
    // must still be UTF-8.
    if (!utf16FromUtf8(address, text)) {
        error = "the download address is not UTF-8";
        return false;
    }
    std::vector<ImageResource> working = resources;
    const std::uint16_t block = kAddressString / 16 + 1;
    bool hasString = false;
    for (ImageResource& r : working) {
        if (isType(r, kString, block)) {
            std::vector<std::pair<std::uint16_t, std::u16string>> strings;
            if (!readStringBlock(r.data, block, strings, error)) return false;
            std::u16string texts[16];
            for (const auto& s : strings) texts[s.first % 16] = s.second;
            texts[kAddressString % 16] = text;
            r.data = buildStringBlock(texts);
            hasString = true;
        } else if (isType(r, kDialog, kAddressDialog)) {
            DialogTemplate dialog;
            if (!readDialogTemplate(r.data, dialog, error)) return false;
            for (DialogItem& item : dialog.items)
                if (item.id == kAddressItem && item.textTitle) item.title = text;
            std::string bytes;
            if (!rewriteDialogTemplate(r.data, dialog, bytes, error)) return false;
            r.data = bytes;
        }
    }
    if (!hasString) {
        error = "the image has no string table for the download address";
        return false;
    }
    resources = std::move(working);
    return true;
}
