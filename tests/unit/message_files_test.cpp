// The message files of messages/: German equal to what the resource
// compiler made of the launcher's own script, English complete, and the
// refusals of a file that cannot stand in for the German one. The dialog
// templates take other texts and keep everything else.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "brand/brand_choices.h"
#include "brand/dialog_template.h"
#include "brand/download_address_resources.h"
#include "brand/message_file.h"
#include "brand/pe_resources.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

MessageFile messages(const char* name) {
    MessageFile file;
    std::string error;
    EXPECT_TRUE(parseMessageFile(readFile(std::string(LAUNCHER_SOURCE_DIR "/messages/") + name), file, error))
        << name << ": " << error;
    return file;
}

std::vector<ImageResource> launcherResources() {
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error;
    EXPECT_TRUE(readImageResources(readFile(LAUNCHER_X86_IMAGE), resources, place, error)) << error;
    return resources;
}

TEST(MessageFiles, GermanIsTheLaunchersOwnText) {
    std::map<std::string, std::u16string> built;
    std::string error;
    for (const ImageResource& r : launcherResources()) {
        if (r.type.id == 6) {
            EXPECT_EQ(r.language, 0x407);
            std::vector<std::pair<std::uint16_t, std::u16string>> strings;
            ASSERT_TRUE(readStringBlock(r.data, r.name.id, strings, error)) << error;
            for (const auto& s : strings) built["string " + std::to_string(s.first)] = s.second;
        } else if (r.type.id == 5) {
            DialogTemplate dialog;
            ASSERT_TRUE(readDialogTemplate(r.data, dialog, error)) << error;
            std::string prefix = "dialog " + std::to_string(r.name.id);
            built[prefix + " caption"] = dialog.caption;
            for (size_t i = 0; i < dialog.items.size(); ++i)
                if (dialog.items[i].textTitle && !dialog.items[i].title.empty())
                    built[prefix + " item " + std::to_string(i + 1)] = dialog.items[i].title;
        }
    }
    MessageFile german = messages("de.txt");
    EXPECT_EQ(german.language, 0x407);
    EXPECT_EQ(german.texts.size(), built.size());
    for (const auto& entry : built) {
        auto found = german.texts.find(entry.first);
        ASSERT_NE(found, german.texts.end()) << entry.first << " is missing from de.txt";
        EXPECT_TRUE(found->second == entry.second) << entry.first << ": " << utf8FromUtf16(found->second);
    }
}

TEST(MessageFiles, EnglishIsComplete) {
    MessageFile english = messages("en.txt");
    EXPECT_EQ(english.language, 0x409);
    std::string error;
    EXPECT_TRUE(matchesMessageFile(messages("de.txt"), english, error)) << error;
}

TEST(MessageFiles, AFileThatCannotStandInIsRefusedWithTheReason) {
    MessageFile reference;
    std::string error;
    ASSERT_TRUE(parseMessageFile("language = 0407\nstring 202 = A %s B %d\nstring 203 = C\n"
                                 "dialog 201 caption = D\n",
                                 reference, error))
        << error;
    struct Case {
        const char* name;
        const char* file;
        const char* error;  // null: the file matches
    };
    const Case cases[] = {
        {"Matches", "language = 0409\nstring 202 = a %s b %d\nstring 203 = c\ndialog 201 caption = d\n", nullptr},
        {"Missing", "language = 0409\nstring 202 = a %s b %d\nstring 203 = c\n", "'dialog 201 caption' is missing"},
        {"Unknown", "language = 0409\nstring 202 = a %s b %d\nstring 203 = c\ndialog 201 caption = d\nstring 299 = e\n",
         "'string 299' is not a text of the launcher"},
        {"Swapped", "language = 0409\nstring 202 = a %d b %s\nstring 203 = c\ndialog 201 caption = d\n",
         "'string 202' has the placeholders 'ds' where the launcher's text has 'sd'"},
        {"Dropped", "language = 0409\nstring 202 = a %s b\nstring 203 = c\ndialog 201 caption = d\n",
         "'string 202' has the placeholders 's' where"},
        {"Added", "language = 0409\nstring 202 = a %s b %d\nstring 203 = c %s\ndialog 201 caption = d\n",
         "'string 203' has the placeholders 's' where the launcher's text has ''"},
        {"Repeated", "language = 0409\nstring 202 = a %s b %d\nstring 202 = a %s b %d\n", "line 3: 'string 202' is given twice"},
        {"NoLanguage", "string 202 = a %s b %d\n", "the file names no language"},
        {"TwoLanguages", "language = 0409\nlanguage = 0407\n", "line 2: a second language line"},
        {"BadLanguage", "language = english\n", "line 1: the language is four hexadecimal digits"},
        {"BadEscape", "language = 0409\nstring 202 = a\\tb\n", "line 2: an escape other than"},
        {"NotUtf8", "language = 0409\nstring 202 = caf\xe9\n", "line 2: the text is not UTF-8"},
        {"NotAKey", "language = 0409\nmessage 202 = a\n", "line 2: 'message 202' is not a key"},
        {"NoEquals", "language = 0409\nstring 202\n", "line 2: neither a comment nor KEY = TEXT"},
        // "%%" is a percent sign: "%%s" and "%%d" are no placeholders.
        {"DoubledPercent", "language = 0409\nstring 202 = a %s b %d 100%%\nstring 203 = c %%s %%d\ndialog 201 caption = d\n",
         nullptr},
        {"PercentThenPlaceholder", "language = 0409\nstring 202 = a %%%s b %d\nstring 203 = c %%%d\ndialog 201 caption = d\n",
         "'string 203' has the placeholders 'd' where the launcher's text has ''"},
        {"Tab", "language = 0409\nstring 202 = a\t%s b %d\n", "line 2: the text holds a control character"},
        {"Escape", "language = 0409\nstring 202 = a %s b %d\x1b[0m\n", "line 2: the text holds a control character"},
        {"CarriageReturnInside", "language = 0409\nstring 202 = a %s\rb %d\n", "line 2: the text holds a control character"},
    };
    for (const Case& c : cases) {
        MessageFile file;
        bool parsed = parseMessageFile(c.file, file, error);
        bool matched = parsed && matchesMessageFile(reference, file, error);
        EXPECT_EQ(matched, c.error == nullptr) << c.name;
        if (c.error != nullptr) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
}

// A NUL would end the text where the launcher reads it; a string longer than
// 65,535 UTF-16 units would be written with its length cut to 16 bits.
TEST(MessageFiles, NulAndOverlongStringsAreRefused) {
    MessageFile file;
    std::string error;
    EXPECT_FALSE(parseMessageFile(std::string("language = 0409\nstring 202 = a\0b\n", 33), file, error));
    EXPECT_NE(error.find("line 2: the text holds a control character other than a line break"), std::string::npos)
        << error;
    EXPECT_TRUE(parseMessageFile("language = 0409\nstring 202 = one\\ntwo\n", file, error)) << error;
    std::string longest = "language = 0409\nstring 206 = " + std::string(65535, 'x') + "\n";
    EXPECT_TRUE(parseMessageFile(longest, file, error)) << error;
    EXPECT_FALSE(parseMessageFile("language = 0409\nstring 206 = " + std::string(65536, 'x') + "\n", file, error));
    EXPECT_NE(error.find("line 2: the text is longer than a string resource can hold (65535 UTF-16 units)"),
              std::string::npos)
        << error;
    // Counted in UTF-16 units: 40,000 "€" are 40,000 units, 40,000 "😀" are 80,000.
    std::string euros, faces;
    for (int i = 0; i < 40000; ++i) euros += "\xe2\x82\xac", faces += "\xf0\x9f\x98\x80";
    EXPECT_TRUE(parseMessageFile("language = 0409\nstring 206 = " + euros + "\n", file, error)) << error;
    EXPECT_FALSE(parseMessageFile("language = 0409\nstring 206 = " + faces + "\n", file, error));
}

TEST(DialogTemplates, TakeOtherTextsAndKeepTheRest) {
    MessageFile english = messages("en.txt");
    std::string error;
    for (const ImageResource& r : launcherResources()) {
        if (r.type.id != 5) continue;
        DialogTemplate dialog;
        ASSERT_TRUE(readDialogTemplate(r.data, dialog, error)) << error;
        std::string same;
        ASSERT_TRUE(rewriteDialogTemplate(r.data, dialog, same, error)) << error;
        EXPECT_TRUE(same == r.data) << "dialog " << r.name.id << ": its own texts give its own bytes";

        DialogTemplate translated = dialog;
        std::string prefix = "dialog " + std::to_string(r.name.id);
        translated.caption = english.texts.at(prefix + " caption");
        for (size_t i = 0; i < translated.items.size(); ++i) {
            auto text = english.texts.find(prefix + " item " + std::to_string(i + 1));
            if (text != english.texts.end()) translated.items[i].title = text->second;
        }
        std::string rewritten;
        ASSERT_TRUE(rewriteDialogTemplate(r.data, translated, rewritten, error)) << error;
        DialogTemplate back;
        ASSERT_TRUE(readDialogTemplate(rewritten, back, error)) << error;
        EXPECT_TRUE(back.caption == translated.caption);
        ASSERT_EQ(back.items.size(), dialog.items.size());
        for (size_t i = 0; i < back.items.size(); ++i) {
            EXPECT_EQ(back.items[i].id, dialog.items[i].id) << i;
            EXPECT_EQ(back.items[i].textTitle, dialog.items[i].textTitle) << i;
            EXPECT_TRUE(back.items[i].title == translated.items[i].title) << i;
        }
    }
}

// The download address replaces string 232 and dialog 201's link in every
// language the image holds, and nothing else of them.
TEST(DownloadAddressResources, ReplaceTheAddressInEveryLanguage) {
    BrandChoices choices;
    choices.messageFiles = {{"en.txt", readFile(LAUNCHER_SOURCE_DIR "/messages/en.txt")},
                            {"de.txt", readFile(LAUNCHER_SOURCE_DIR "/messages/de.txt")}};
    choices.downloadUrl = "https://adoptium.net/de/temurin/releases/?version=21&os=windows";
    const std::u16string address = u"https://adoptium.net/de/temurin/releases/?version=21&os=windows";
    std::vector<ImageResource> resources = launcherResources();
    std::string error;
    ASSERT_TRUE(applyBrandChoices(choices, resources, error)) << error;

    std::map<std::uint16_t, std::u16string> strings231, strings232, links;
    for (const ImageResource& r : resources) {
        if (r.type.id == 6 && r.name.id == 15) {
            std::vector<std::pair<std::uint16_t, std::u16string>> strings;
            ASSERT_TRUE(readStringBlock(r.data, 15, strings, error)) << error;
            for (const auto& s : strings) {
                if (s.first == 231) strings231[r.language] = s.second;
                if (s.first == 232) strings232[r.language] = s.second;
            }
        } else if (r.type.id == 5 && r.name.id == 201) {
            DialogTemplate dialog;
            ASSERT_TRUE(readDialogTemplate(r.data, dialog, error)) << error;
            for (const DialogItem& item : dialog.items)
                if (item.id == 205) links[r.language] = item.title;
        }
    }
    const std::map<std::uint16_t, std::u16string> everywhere = {{0x409, address}, {0x407, address}};
    EXPECT_TRUE(strings232 == everywhere);
    EXPECT_TRUE(links == everywhere);
    EXPECT_TRUE(strings231[0x409] == u"could not start the companion program") << "the other texts stay";
    EXPECT_TRUE(strings231[0x407] == u"konnte das Partnerprogramm nicht starten");

    std::vector<ImageResource> unchanged = launcherResources(), tried = unchanged;
    EXPECT_FALSE(applyDownloadAddress("javascript:alert(1)", tried, error));
    EXPECT_NE(error.find("http:// or https://"), std::string::npos) << error;
    EXPECT_TRUE(tried.size() == unchanged.size() && std::equal(tried.begin(), tried.end(), unchanged.begin(),
        [](const ImageResource& a, const ImageResource& b) { return a.data == b.data; }));
}

}  // namespace
