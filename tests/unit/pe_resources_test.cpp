// The branding tool's reader of an image's resources, on the launcher
// images this build made and on copies of them damaged in the ways a
// broken or hostile file is.
#include "brand/pe_resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps every byte as stored, with no newline translation. A file that can't be opened
// gives an empty string, which is why the tests check the images for emptiness before parsing
// them.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Matches numeric types and names only, so an entry named by text is passed over. With several
// languages under one name the first one in the list wins. The pointer leads into the vector and
// lasts only while that isn't changed.
const ImageResource* find(const std::vector<ImageResource>& resources, std::uint16_t type, std::uint16_t name) {
    for (const ImageResource& r : resources)
        if (!r.type.isName && r.type.id == type && !r.name.isName && r.name.id == name) return &r;
    return nullptr;
}

// Reads a little-endian value from its highest byte down: 78 56 34 12 becomes 0x12345678. The
// caller must keep at + 3 inside the string.
std::uint32_t u32(const std::string& bytes, size_t at) {
    std::uint32_t value = 0;
    // Without the cast a byte of 0x80 or more could be a negative char, and its sign bits would
    // overwrite the higher bytes already gathered.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
// The counterpart of u32: lowest byte first, overwriting in place, so the image keeps its length
// and all other offsets stay valid.
void put32(std::string& bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The file offset of the resource directory, through the section table.
size_t resourceFileOffset(const std::string& image, const ResourceSectionPlace& place) {
    size_t pe = u32(image, 0x3C);
    // The section table follows the 4-byte signature, the 20-byte file header and the optional
    // header. The last one's size differs between 32-bit and 64-bit images, so it is read from the
    // file header: with 0xE0 the table starts at pe + 248.
    size_t sections = pe + 24 + (static_cast<unsigned char>(image[pe + 20]) | image[pe + 21] << 8);
    unsigned count = static_cast<unsigned char>(image[pe + 6]);
    for (unsigned i = 0; i < count; ++i) {
        size_t at = sections + 40 * i;
        // Within a 40-byte section header, the virtual size is at 8, the virtual address at 12 and
        // the file offset of the data at 20.
        std::uint32_t address = u32(image, at + 12), size = u32(image, at + 8), raw = u32(image, at + 20);
        if (place.virtualAddress >= address && place.virtualAddress < address + size)
            return raw + (place.virtualAddress - address);
    }
    // Zero can stand for "not found" because an image's first bytes are its MZ header, never a
    // resource directory.
    return 0;
}

class LauncherImageResources : public testing::TestWithParam<const char*> {};

TEST_P(LauncherImageResources, AreReadWhole) {
    std::string image = readFile(GetParam());
    ASSERT_FALSE(image.empty()) << GetParam() << " is missing: build the Windows presets";
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error;

    ASSERT_TRUE(readImageResources(image, resources, place, error)) << error;

    // The expected width comes from the path itself, so "x64" has to appear in the path of the
    // 64-bit image and nowhere in that of the other, folders included.
    EXPECT_EQ(place.is64Bit, std::string(GetParam()).find("x64") != std::string::npos);
    const ImageResource* manifest = find(resources, 24, 1);
    ASSERT_NE(manifest, nullptr);
    // Compared byte for byte, so even a changed line ending in the embedded manifest fails here.
    EXPECT_EQ(manifest->data, readFile(LAUNCHER_SOURCE_DIR "/src/resources/launcher.manifest"));
    for (std::uint16_t dialog : {201, 231}) {
        const ImageResource* found = find(resources, 5, dialog);
        ASSERT_NE(found, nullptr) << dialog;
        EXPECT_EQ(found->language, 0x407) << dialog;
    }
    // Strings 202 to 231 lie in the string table's blocks 13 to 15 (16 strings each).
    for (std::uint16_t block : {13, 14, 15}) {
        // Block n holds the strings from (n - 1) * 16 on: block 13 covers 192 to 207 and block 15
        // covers 224 to 239.
        const ImageResource* found = find(resources, 6, block);
        ASSERT_NE(found, nullptr) << block;
        EXPECT_EQ(found->language, 0x407) << block;
    }
    const ImageResource* icon = find(resources, 14, 1);
    ASSERT_NE(icon, nullptr);
    // An icon group is a 6-byte header, with the image count at byte 4, followed by 14 bytes per
    // image. Three images make 48 bytes.
    EXPECT_EQ(icon->data.size(), 6u + 14u * static_cast<unsigned char>(icon->data[4]));
    EXPECT_NE(find(resources, 16, 1), nullptr) << "version information";
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, LauncherImageResources, testing::Values(LAUNCHER_X86_IMAGE, LAUNCHER_X64_IMAGE),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The index follows the order of testing::Values above; swapping the
                             // two images there would swap their names. The paths can't serve as
                             // names, since gtest takes only letters, digits and underscores.
                             return std::string(info.index == 0 ? "x86" : "x64");
                         });

// Types and names given as text, as other resource compilers and programs write them.
TEST(ImageResources, NamedTypesAndNamesKeepTheirText) {
    for (const char* dll : {"tiny32.dll", "tiny64.dll"}) {
        std::string image = readFile(std::string(LAUNCHER_SOURCE_DIR "/tests/fuzz/corpus/pe_resources/") + dll);
        ASSERT_FALSE(image.empty()) << dll;
        std::vector<ImageResource> resources;
        ResourceSectionPlace place;
        std::string error;
        ASSERT_TRUE(readImageResources(image, resources, place, error)) << dll << ": " << error;
        // Both start false, so a resource that is absent fails the test just as one with wrong
        // contents does.
        bool namedData = false, namedType = false;
        for (const ImageResource& r : resources) {
            if (!r.type.isName && r.type.id == 10 && r.name.isName && r.name.name == u"APPDATA") {
                namedData = r.data == "abc" && r.language == 0x409;
            }
            if (r.type.isName && r.type.name == u"MYTYPE" && !r.name.isName && r.name.id == 7) namedType = r.data == "abc";
        }
        EXPECT_TRUE(namedData) << dll;
        EXPECT_TRUE(namedType) << dll;
        const ImageResource* strings = find(resources, 6, 13);
        ASSERT_NE(strings, nullptr) << dll;
        EXPECT_EQ(strings->language, 0x407) << dll;
    }
}

struct DamageCase {
    const char* name;
    // Gets the file offset of the root directory, and edits the image in place. A plain function
    // pointer is enough because the lambdas in the table capture nothing.
    void (*damage)(std::string& image, size_t directory, const ResourceSectionPlace& place);
    const char* error;
};

// Each case spoils one spot of an otherwise readable image, so the expected message can be tied to
// that spot.
const DamageCase kDamage[] = {
    {"NotMz", [](std::string& image, size_t, const ResourceSectionPlace&) { image[0] = 'X'; },
     "not a Windows image (no MZ header)"},
    {"PeHeaderPastTheEnd", [](std::string& image, size_t, const ResourceSectionPlace&) { put32(image, 0x3C, 0x7FFFFFF0); },
     "not a Windows image (no PE header)"},
    {"EntryCountPastTheSection",
     [](std::string& image, size_t directory, const ResourceSectionPlace&) {
         // Bytes 14 and 15 count the entries with numeric ids. They become 0x7FFF, or 32767
         // entries of 8 bytes each, about 256 KB.
         image[directory + 14] = '\xFF';
         image[directory + 15] = '\x7F';
     },
     "resource directory entries lie outside the section"},
    {"DirectoryContainsItself",
     [](std::string& image, size_t directory, const ResourceSectionPlace&) {
         put32(image, directory + 16 + 4, 0x80000000u);  // the first type's subdirectory is the root
     },
     "a resource directory contains itself"},
    {"NameOutsideTheDirectory",
     [](std::string& image, size_t directory, const ResourceSectionPlace& place) {
         // The high bit marks the name as text at the given offset. Only one byte is left there,
         // too few for even the 16-bit length that precedes the text.
         put32(image, directory + 16, 0x80000000u | (place.size - 1));
     },
     "a resource name lies outside the resource directory"},
    {"DataOutsideTheImage",
     [](std::string& image, size_t directory, const ResourceSectionPlace&) {
         // Follow the first type, name and language to its data entry.
         size_t name = directory + (u32(image, directory + 20) & 0x7FFFFFFF);
         // Offset 20 is the 16-byte directory header plus the 4-byte name of the first entry. The
         // mask removes the bit that marks a subdirectory.
         size_t language = directory + (u32(image, name + 20) & 0x7FFFFFFF);
         // No mask here: the language level points to a data entry, which doesn't carry the
         // subdirectory bit.
         size_t entry = directory + u32(image, language + 20);
         // The second field of the data entry is the size; the address before it stays valid.
         put32(image, entry + 4, 0x7FFFFFFF);
     },
     "resource data lies outside the image"},
};

class DamagedImageResources : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedImageResources, AreRefusedWithTheReason) {
    std::string image = readFile(LAUNCHER_X86_IMAGE);
    ASSERT_FALSE(image.empty());
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error;
    // The undamaged image must be readable first. This also fills the list, so the final check
    // proves that a failed read empties it.
    ASSERT_TRUE(readImageResources(image, resources, place, error)) << error;
    // Has to come before the damage, since the lookup goes through headers that some cases
    // destroy.
    size_t directory = resourceFileOffset(image, place);
    ASSERT_GT(directory, 0u);

    GetParam().damage(image, directory, place);

    EXPECT_FALSE(readImageResources(image, resources, place, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(resources.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedImageResources, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
