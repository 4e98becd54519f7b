// A launcher image with its resource section rebuilt: every resource comes
// back as it was, the sections after it move, the headers and the checksum
// follow, and the same resources give the same bytes.
#include "brand/image_edit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t u32(const std::string& b, size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}

// The build's own judge of an image's checksum (cmake/lowercase-import-names.pl),
// on a file in a folder of this test process's own: ctest runs the cases
// of both builds at once.
bool checksumHolds(const std::string& image) {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
        if (c == '/') c = '-';  // "Case/x86"
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("image-edit-" + std::to_string(getpid()) + "-" + test);
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / "checksum.exe";
    std::ofstream(path, std::ios::binary) << image;
    std::string command = "perl " LAUNCHER_SOURCE_DIR "/cmake/lowercase-import-names.pl --check-sum '" + path.string() + "'";
    int status = std::system(command.c_str());
    std::filesystem::remove_all(folder);
    return status == 0;
}

void expectSameResources(const std::vector<ImageResource>& actual, const std::vector<ImageResource>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(actual[i].type == expected[i].type) << i;
        EXPECT_TRUE(actual[i].name == expected[i].name) << i;
        EXPECT_EQ(actual[i].language, expected[i].language) << i;
        EXPECT_EQ(actual[i].codePage, expected[i].codePage) << i;
        EXPECT_EQ(actual[i].data, expected[i].data) << i;
    }
}

class ImageEdit : public testing::TestWithParam<const char*> {
protected:
    // The image rebuilt with these resources, checked and read back.
    std::vector<ImageResource> rebuiltAndReadBack(const std::vector<ImageResource>& given, std::string& edited) const {
        std::string error;
        std::vector<ImageResource> back;
        EXPECT_TRUE(replaceImageResources(image, given, edited, error)) << error;
        ResourceSectionPlace backPlace;
        EXPECT_TRUE(readImageResources(edited, back, backPlace, error)) << error;
        EXPECT_EQ(back.size(), given.size());
        EXPECT_TRUE(checksumHolds(edited));
        return back;
    }
    void SetUp() override {
        image = readFile(GetParam());
        ASSERT_FALSE(image.empty()) << GetParam() << " is missing: build the Windows presets";
        std::string error;
        ASSERT_TRUE(readImageResources(image, resources, place, error)) << error;
    }
    std::string image;
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
};

TEST_P(ImageEdit, UnchangedResourcesComeBackAsTheyWere) {
    std::string edited, error;
    ASSERT_TRUE(replaceImageResources(image, resources, edited, error)) << error;
    std::vector<ImageResource> back;
    ResourceSectionPlace backPlace;
    ASSERT_TRUE(readImageResources(edited, back, backPlace, error)) << error;
    expectSameResources(back, resources);
    EXPECT_EQ(backPlace.virtualAddress, place.virtualAddress);
    EXPECT_TRUE(checksumHolds(edited));

    // In any order, the same bytes.
    std::vector<ImageResource> reversed(resources.rbegin(), resources.rend());
    std::string again;
    ASSERT_TRUE(replaceImageResources(image, reversed, again, error)) << error;
    EXPECT_TRUE(again == edited);
}

TEST_P(ImageEdit, LargerResourcesMoveTheRelocationsAndKeepThemWhole) {
    ImageResource added;
    added.type.id = 10;  // RCDATA
    added.name.id = 9000;
    added.data = std::string(100000, 'x');
    std::vector<ImageResource> more = resources;
    more.push_back(added);
    std::string edited;
    std::vector<ImageResource> back = rebuiltAndReadBack(more, edited);
    ASSERT_EQ(back.size(), more.size());
    EXPECT_GT(edited.size(), image.size() + 100000 - 4096);

    // The relocation directory names the moved section, whose bytes are the old ones.
    size_t pe = u32(image, 0x3C), optional = pe + 24;
    size_t directories = optional + (place.is64Bit ? 112 : 96);
    std::uint32_t oldRelocations = u32(image, directories + 40), newRelocations = u32(edited, directories + 40);
    std::uint32_t relocationSize = u32(image, directories + 44);
    EXPECT_GT(newRelocations, oldRelocations + 90000);
    EXPECT_EQ(u32(edited, directories + 44), relocationSize);
    auto fileOffsetOf = [](const std::string& b, size_t table, unsigned count, std::uint32_t rva) -> size_t {
        for (unsigned i = 0; i < count; ++i) {
            size_t at = table + 40 * i;
            if (rva >= u32(b, at + 12) && rva < u32(b, at + 12) + u32(b, at + 8)) return u32(b, at + 20) + rva - u32(b, at + 12);
        }
        return 0;
    };
    size_t table = optional + (static_cast<unsigned char>(image[pe + 20]) | image[pe + 21] << 8);
    unsigned count = static_cast<unsigned char>(image[pe + 6]);
    size_t from = fileOffsetOf(image, table, count, oldRelocations), to = fileOffsetOf(edited, table, count, newRelocations);
    ASSERT_GT(from, 0u);
    ASSERT_GT(to, 0u);
    EXPECT_EQ(edited.substr(to, relocationSize), image.substr(from, relocationSize));
    // The image's size covers the moved section.
    EXPECT_GE(u32(edited, optional + 56), newRelocations + relocationSize);
}

// Neither launcher has a named resource of its own, but an image may: at
// every level of the directory the named entries come first, by name, then
// the ids, as the format requires and the resource functions rely on.
TEST_P(ImageEdit, NamedResourcesComeBeforeNumberedOnesAtEveryLevel) {
    std::vector<ImageResource> more = resources;
    ImageResource named;
    named.type.id = 10;  // RCDATA
    named.name.isName = true;
    named.name.name = u"APPDATA";
    named.data = "named";
    more.push_back(named);
    ImageResource namedType;
    namedType.type.isName = true;
    namedType.type.name = u"CONFIG";
    namedType.name.id = 1;
    namedType.data = "of a named type";
    more.push_back(namedType);
    ImageResource numbered;
    numbered.type.id = 10;
    numbered.name.id = 9001;
    numbered.data = "numbered";
    more.push_back(numbered);
    std::string edited;
    std::vector<ImageResource> back = rebuiltAndReadBack(more, edited);
    ASSERT_EQ(back.size(), more.size());
    // The reader keeps the directory's order: the named type first, then the ids.
    EXPECT_TRUE(back.front().type.isName);
    EXPECT_EQ(back.front().type.name, u"CONFIG");
    EXPECT_EQ(back.front().data, "of a named type");
    for (size_t i = 1; i < back.size(); ++i) EXPECT_FALSE(back[i].type.isName) << i;
    std::vector<const ImageResource*> rcdata;
    for (const ImageResource& r : back)
        if (!r.type.isName && r.type.id == 10) rcdata.push_back(&r);
    ASSERT_GE(rcdata.size(), 2u);
    EXPECT_TRUE(rcdata.front()->name.isName) << "a named RCDATA after a numbered one";
    EXPECT_EQ(rcdata.front()->name.name, u"APPDATA");
    for (size_t i = 1; i < rcdata.size(); ++i) EXPECT_FALSE(rcdata[i]->name.isName) << i;
}

TEST_P(ImageEdit, SignedImagesAndRepeatedResourcesAreRefused) {
    std::string signedImage = image;
    size_t pe = u32(image, 0x3C), optional = pe + 24;
    size_t security = optional + (place.is64Bit ? 112 : 96) + 8 * 4;
    signedImage[security + 4] = 0x10;  // a certificate table of 16 bytes
    std::string edited, error;
    EXPECT_FALSE(replaceImageResources(signedImage, resources, edited, error));
    EXPECT_EQ(error, "the image is signed: brand it first, then sign it");

    std::vector<ImageResource> twice = resources;
    twice.push_back(resources.front());
    EXPECT_FALSE(replaceImageResources(image, twice, edited, error));
    EXPECT_EQ(error, "two resources share type, name and language");
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ImageEdit, testing::Values(LAUNCHER_X86_IMAGE, LAUNCHER_X64_IMAGE),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "x86" : "x64");
                         });

}  // namespace
