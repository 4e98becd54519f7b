#include "brand/message_resources.h"

#include <algorithm>
#include <map>

#include "brand/brand_choices.h"
#include "brand/dialog_template.h"
#include "brand/download_address_resources.h"

namespace {

constexpr std::uint16_t kDialog = 5, kString = 6;
constexpr std::uint16_t kGerman = 0x407;

bool isType(const ImageResource& r, std::uint16_t type) { return !r.type.isName && r.type.id == type; }

std::string dialogPrefix(std::uint16_t id) { return "dialog " + std::to_string(id); }

}  // namespace

std::uint16_t referenceLanguage(const std::vector<ImageResource>& resources) {
    std::uint16_t lowest = 0;
    for (const ImageResource& r : resources) {
        if (!isType(r, kString) || r.name.isName) continue;
        if (r.language == kGerman) return kGerman;
        if (lowest == 0 || r.language < lowest) lowest = r.language;
    }
    return lowest;
}

bool launcherMessages(const std::vector<ImageResource>& resources, MessageFile& messages, std::string& error) {
    messages = MessageFile();
    messages.language = referenceLanguage(resources);
    for (const ImageResource& r : resources) {
        if (r.name.isName || r.language != messages.language) continue;
        if (isType(r, kString)) {
            std::vector<std::pair<std::uint16_t, std::u16string>> strings;
            if (!readStringBlock(r.data, r.name.id, strings, error)) return false;
            for (const auto& s : strings) messages.texts["string " + std::to_string(s.first)] = s.second;
        } else if (isType(r, kDialog)) {
            DialogTemplate dialog;
            if (!readDialogTemplate(r.data, dialog, error)) return false;
            messages.texts[dialogPrefix(r.name.id) + " caption"] = dialog.caption;
            for (size_t i = 0; i < dialog.items.size(); ++i)
                if (dialog.items[i].textTitle && !dialog.items[i].title.empty())
                    messages.texts[dialogPrefix(r.name.id) + " item " + std::to_string(i + 1)] = dialog.items[i].title;
        }
    }
    return true;
}

bool applyMessageFiles(const std::vector<MessageFile>& files, std::vector<ImageResource>& resources,
                       std::string& error) {
    MessageFile own;
    if (!launcherMessages(resources, own, error)) return false;
    std::vector<std::uint16_t> languages;
    for (size_t f = 0; f < files.size(); ++f) {
        std::string which = "messages file " + std::to_string(f + 1) + ": ";
        if (std::find(languages.begin(), languages.end(), files[f].language) != languages.end()) {
            error = which + "its language is given twice";
            return false;
        }
        languages.push_back(files[f].language);
        if (!matchesMessageFile(own, files[f], error)) {
            error = which + error;
            return false;
        }
        // The link opens this address through the shell.
        auto address = files[f].texts.find("string 232");
        if (address != files[f].texts.end() && !checkDownloadAddress(utf8FromUtf16(address->second), error)) {
            error = which + "string 232: " + error;
            return false;
        }
    }
    // The reference language's templates and blocks are the shape every language takes.
    std::map<std::uint16_t, std::string> dialogs, blocks;
    for (const ImageResource& r : resources)
        if (!r.name.isName && r.language == own.language && isType(r, kDialog)) dialogs[r.name.id] = r.data;
        else if (!r.name.isName && r.language == own.language && isType(r, kString)) blocks[r.name.id] = r.data;

    std::vector<ImageResource> made;
    for (size_t f = 0; f < files.size(); ++f) {
        const MessageFile& file = files[f];
        std::vector<std::uint16_t> asLanguages = {file.language};
        for (const auto& block : blocks) {
            std::u16string texts[16];
            for (int i = 0; i < 16; ++i) {
                auto text = file.texts.find("string " + std::to_string((block.first - 1) * 16 + i));
                if (text != file.texts.end()) texts[i] = text->second;
            }
            for (std::uint16_t language : asLanguages) {
                ImageResource r;
                r.type.id = kString;
                r.name.id = block.first;
                r.language = language;
                r.data = buildStringBlock(texts);
                made.push_back(r);
            }
        }
        for (const auto& dialog : dialogs) {
            DialogTemplate texts;
            if (!readDialogTemplate(dialog.second, texts, error)) return false;
            std::string prefix = dialogPrefix(dialog.first);
            texts.caption = file.texts.at(prefix + " caption");
            for (size_t i = 0; i < texts.items.size(); ++i) {
                auto text = file.texts.find(prefix + " item " + std::to_string(i + 1));
                if (text != file.texts.end()) texts.items[i].title = text->second;
            }
            std::string bytes;
            if (!rewriteDialogTemplate(dialog.second, texts, bytes, error)) return false;
            for (std::uint16_t language : asLanguages) {
                ImageResource r;
                r.type.id = kDialog;
                r.name.id = dialog.first;
                r.language = language;
                r.data = bytes;
                made.push_back(r);
            }
        }
    }
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [](const ImageResource& r) { return isType(r, kString) || isType(r, kDialog); }),
                    resources.end());
    resources.insert(resources.end(), made.begin(), made.end());
    return true;
}
