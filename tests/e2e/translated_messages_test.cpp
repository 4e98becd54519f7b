// A launcher branded with messages files shows the texts they give, in
// place of the built-in German ones, and of two languages the user's. Here
// the text of string 210, shown when the settings name no main class.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "brand/brand_choices.h"
#include "brand/image_edit.h"
#include "launcher_run.h"

namespace e2e {
namespace {

const char kGerman[] = "Main class in der INI-Datei nicht spezifiziert.";
const char kEnglish[] = "Main class not specified in the INI file.";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void brandWithMessages(const fs::path& exe, const std::vector<std::string>& languages) {
    std::string image = readFile(exe);
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error, branded;
    ASSERT_TRUE(readImageResources(image, resources, place, error)) << error;
    BrandChoices choices;
    for (const std::string& language : languages)
        choices.messageFiles.push_back({language, readFile(fs::path(LAUNCHER_SOURCE_DIR) / "messages" / (language + ".txt"))});
    ASSERT_TRUE(applyBrandChoices(choices, resources, error)) << error;
    ASSERT_TRUE(replaceImageResources(image, resources, branded, error)) << error;
    std::ofstream(exe, std::ios::binary | std::ios::trunc) << branded;
}

struct LanguageCase {
    const char* name;
    std::vector<std::string> files;
    const char* lang;      // LANG of the probe and so of the launcher; null: the rig's
    const char* expected;  // the text of string 210
};

const LanguageCase kCases[] = {
    {"EnglishOnly", {"en"}, nullptr, kEnglish},
    {"GermanOnly", {"de"}, nullptr, kGerman},
    {"BothForAnEnglishUser", {"de", "en"}, "en_US.UTF-8", kEnglish},
    {"BothForAGermanUser", {"en", "de"}, "de_DE.UTF-8", kGerman},
};

class TranslatedMessages : public testing::TestWithParam<std::tuple<Arch, LanguageCase>> {};

TEST_P(TranslatedMessages, ReplaceTheBuiltInTextsInTheUsersLanguage) {
    const LanguageCase& c = std::get<1>(GetParam());
    AppFolder app(std::get<0>(GetParam()));
    ASSERT_NO_FATAL_FAILURE(brandWithMessages(app.exePath(), c.files));
    // Wine takes the user's language from its processes' Unix locale (LANG
    // and LC_ALL); the launcher's inherits the probe's. Each case is a
    // process of its own.
    if (c.lang != nullptr) {
        setenv("LANG", c.lang, 1);
        setenv("LC_ALL", c.lang, 1);
    }

    LaunchResult result = runLauncher(app, {}, {"click:1"});

    ASSERT_EQ(result.windows.size(), 1u) << result;
    EXPECT_EQ(result.windows[0].messageText(), c.expected) << result;
    EXPECT_EQ(result.exitCode, 4294967295u) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, TranslatedMessages,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kCases)),
                         [](const testing::TestParamInfo<TranslatedMessages::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
