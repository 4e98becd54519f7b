// The resources the branding tool makes itself, held against what the
// resource compiler made of the launcher's own script in the built image:
// the same inputs give the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "brand/brand_choices.h"
#include "brand/icon_resources.h"
#include "brand/pe_resources.h"
#include "brand/version_info.h"

namespace {

// Binary mode keeps the bytes of images and manifests as they stand, on which the comparisons
// below rest. A file that cannot be opened gives an empty string, so the failure appears in the
// caller's own checks.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Google Test's ASSERT macros cannot be used in a function that returns a value, so a failed read
// is only recorded and whatever was read is still returned. That is why callers assert on each
// resource they look up.
std::vector<ImageResource> imageResources(const char* path) {
    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string error;
    EXPECT_TRUE(readImageResources(readFile(path), resources, place, error)) << path << ": " << error;
    return resources;
}

// Resources whose type or name is a string are passed over, and the first match wins. The result
// points into the vector, so the caller has to keep that vector alive and unchanged while it uses
// the pointer.
const ImageResource* find(const std::vector<ImageResource>& resources, std::uint16_t type, std::uint16_t name) {
    for (const ImageResource& r : resources)
        if (!r.type.isName && r.type.id == type && !r.name.isName && r.name.id == name) return &r;
    return nullptr;
}

TEST(BrandResources, VersionInformationIsTheResourceCompilersForTheSameTexts) {
    std::vector<ImageResource> resources = imageResources(LAUNCHER_X86_IMAGE);
    const ImageResource* compiled = find(resources, 16, 1);
    ASSERT_NE(compiled, nullptr);
    // The defaults of src/resources/branding.rc.
    VersionTexts texts;
    // A default changed in that script has to be changed here too, since the comparison covers
    // every byte of the resource.
    texts.strings = {{u"FileDescription", u"Java-Anwendungsstarter"}, {u"FileVersion", u"1.0.0.0"},
                     {u"InternalName", u"launcher"},                 {u"OriginalFilename", u"launcher.exe"},
                     {u"ProductName", u"Java Launcher"},             {u"ProductVersion", u"1.0.0.0"}};
    EXPECT_EQ(buildVersionResource(texts), compiled->data);
}

TEST(BrandResources, IconResourcesAreTheResourceCompilersForTheSameFile) {
    std::vector<ImageResource> resources = imageResources(LAUNCHER_X64_IMAGE);
    IconResources icons = iconResources(readFile(LAUNCHER_SOURCE_DIR "/src/resources/launcher.ico"), 1);
    const ImageResource* group = find(resources, 14, 1);
    ASSERT_NE(group, nullptr);
    // An icon group lists its images by id, so equal bytes here also mean that the images were
    // numbered alike.
    EXPECT_EQ(icons.group, group->data);
    // This has to stop the test on a mismatch, because the loop indexes the images without a check
    // of its own: id 1 is images[0], id 2 is images[1].
    ASSERT_EQ(icons.images.size(), 2u);
    for (std::uint16_t id = 1; id <= 2; ++id) {
        const ImageResource* image = find(resources, 3, id);
        ASSERT_NE(image, nullptr) << id;
        EXPECT_EQ(icons.images[id - 1], image->data) << id;
    }
}

TEST(BrandResources, VersionsAreFourDecimalNumbers) {
    struct Case {
        const char* text;
        bool valid;
        std::uint16_t parts[4];
    };
    // A part has to fit 16 bits: 65535 is the last one taken, while 65536 would become 0 if it
    // were merely cut to size. Signs, blanks and empty parts are refused rather than skipped.
    const Case cases[] = {
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"1.010.0.0", true, {1, 10, 0, 0}},  // decimal, not octal
        {"65535.0.0.65535", true, {65535, 0, 0, 65535}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"65536.0.0.0", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1.2.3.", false, {}},
        {"1..3.4", false, {}},
        {"-1.2.3.4", false, {}},
        {"1.2.3.4 ", false, {}},
        {" 1.2.3.4", false, {}},
        {"1.2.3.x", false, {}},
        {"1.2.3.99999999", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // Both are new for each case, so no parts or message of an earlier case can satisfy the
        // checks.
        FourPartVersion version;
        std::string error;
        EXPECT_EQ(parseFourPartVersion(c.text, version, error), c.valid) << c.text;
        if (c.valid) {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(version.parts[i], c.parts[i]) << c.text;
        } else {
            // The message has to quote the refused text, so that a user can see which value was
            // meant.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

}  // namespace

namespace {

// The manifest's lines but those that declare DPI awareness.
std::string withoutDpiLines(const std::string& manifest) {
    std::string kept;
    size_t start = 0;
    while (start < manifest.size()) {
        size_t end = manifest.find('\n', start);
        // The line break belongs to its line, and a last line without one runs to the end of the
        // text. For "a\nb" the ends are 2 and 3, so the kept lines join up again without a changed
        // byte.
        end = end == std::string::npos ? manifest.size() : end + 1;
        std::string line = manifest.substr(start, end - start);
        // This also matches "<dpiAwareness", so one search drops both elements. Whole lines go,
        // including anything else that stands on them.
        if (line.find("<dpiAware") == std::string::npos) kept += line;
        start = end;
    }
    return kept;
}

TEST(BrandManifest, DeclaresTheChosenDpiAwarenessAndKeepsTheRest) {
    const std::string own = readFile(LAUNCHER_SOURCE_DIR "/src/resources/launcher.manifest");
    // The test needs the launcher's manifest to declare per-monitor awareness already, or the
    // unchanged bytes expected further down would mean nothing.
    ASSERT_NE(own.find("true/PM</dpiAware>"), std::string::npos);
    struct Case {
        const char* kind;
        const char* dpiAware;      // the element's text, or null for none
        const char* dpiAwareness;  // likewise
    };
    const Case cases[] = {
        {"per-monitor", "true/PM", "PerMonitorV2, PerMonitor, system"},
        {"system", "true", nullptr},
        {"unaware", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string manifest, error;
        ASSERT_TRUE(manifestWithDpiAwareness(own, c.kind, manifest, error)) << c.kind << ": " << error;
        EXPECT_EQ(withoutDpiLines(manifest), withoutDpiLines(own)) << c.kind;
        auto text = [&](const std::string& tag) -> std::string {
            // The " xmlns=" after the tag keeps a search for dpiAware from stopping at
            // dpiAwareness. From <dpiAware xmlns="...">true</dpiAware> the text between the first
            // > and the closing tag is taken, which is "true".
            std::string open = "<" + tag + " xmlns=";
            size_t at = manifest.find(open);
            if (at == std::string::npos) return "(none)";
            size_t start = manifest.find('>', at) + 1;
            return manifest.substr(start, manifest.find("</" + tag + ">", start) - start);
        };
        EXPECT_EQ(text("dpiAware"), c.dpiAware ? c.dpiAware : "(none)") << c.kind;
        EXPECT_EQ(text("dpiAwareness"), c.dpiAwareness ? c.dpiAwareness : "(none)") << c.kind;
    }
    // The image's own is java.exe's: choosing it again changes no byte.
    std::string again, error;
    ASSERT_TRUE(manifestWithDpiAwareness(own, "per-monitor", again, error));
    EXPECT_EQ(again, own);
    EXPECT_FALSE(manifestWithDpiAwareness(own, "sharp", again, error));
    EXPECT_EQ(error, "the DPI awareness 'sharp' is none of per-monitor, system and unaware");
    // The choice is a valid one here, so the refusal comes from the manifest alone.
    EXPECT_FALSE(manifestWithDpiAwareness("<assembly/>", "system", again, error));
    EXPECT_EQ(error, "the image's manifest has no windowsSettings");
}

}  // namespace
