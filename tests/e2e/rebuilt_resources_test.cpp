// A launcher image whose resource section the branding tool rebuilt, with
// a large resource added so that the base relocations behind it move: Wine
// loads it, the launcher finds its texts in the new section, and the
// program runs end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "brand/image_edit.h"
#include "standin_app.h"

namespace e2e {
namespace {

void rebuildResources(const fs::path& exe) {
    std::ifstream in(exe, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error, edited;
    ASSERT_TRUE(readImageResources(image, resources, place, error)) << error;
    ImageResource padding;
    padding.type.id = 10;  // RCDATA, an id the launcher does not read
    padding.name.id = 4711;
    padding.data = std::string(300000, '\x5A');
    resources.push_back(padding);
    ASSERT_TRUE(replaceImageResources(image, resources, edited, error)) << error;
    std::ofstream(exe, std::ios::binary | std::ios::trunc) << edited;
}

class RebuiltResources : public testing::TestWithParam<Arch> {};

TEST_P(RebuiltResources, LauncherRunsAndShowsItsTexts) {
    StandinApp app(GetParam(),
                   "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n");
    ASSERT_NO_FATAL_FAILURE(rebuildResources(app.folder().exePath()));

    LaunchResult ran = app.run({"eins"});

    ASSERT_TRUE(ran.exited) << ran;
    EXPECT_EQ(ran.exitCode, 0u) << ran;
    EXPECT_EQ(app.mainCalls(), std::vector<std::vector<std::string>>{{"eins"}}) << app.record();

    app.folder().writeSettings("");
    LaunchResult refused = app.run({}, {"click:1"});

    ASSERT_EQ(refused.windows.size(), 1u) << refused;
    EXPECT_EQ(refused.windows[0].messageText(), "Main class in der INI-Datei nicht spezifiziert.") << refused;
    EXPECT_EQ(refused.exitCode, 4294967295u) << refused;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, RebuiltResources, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
