// Reads a built launcher back as Windows sees it: its first icon group (the
// one Explorer and the taskbar show) must hold exactly the images of the .ico
// it was built with, its version information the texts and numbers it was
// given, and its manifest the DPI awareness it was given. Two images are
// checked: the branded one made for the test (BRAND_EXE, BRAND_ICON) and the
// normal launcher.exe with our default icon (LAUNCHER_EXE, LAUNCHER_ICON);
// all four are Windows paths in the environment. The branded choices are
// those of build-branded.sh.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/owned_handle.h"

namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t buffer[MAX_PATH * 2];
    DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(buffer, length) : std::wstring();
}

std::vector<std::uint8_t> readFile(const std::wstring& path) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::vector<std::uint8_t> bytes;
    if (!file) return bytes;
    bytes.resize(GetFileSize(file.get(), nullptr));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    bytes.resize(got);
    return bytes;
}

std::uint16_t word(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
std::uint32_t dword(const std::uint8_t* at) { return word(at) | static_cast<std::uint32_t>(word(at + 2)) << 16; }

// One image of an .ico file, or of an icon group with its RT_ICON resource.
struct IconImage {
    unsigned width = 0, height = 0, bitCount = 0;
    std::vector<std::uint8_t> bytes;
};

std::vector<IconImage> imagesOfIconFile(const std::vector<std::uint8_t>& file) {
    std::vector<IconImage> images;
    if (file.size() < 6) return images;
    for (unsigned i = 0; i < word(&file[4]); ++i) {
        const std::uint8_t* entry = &file[6 + 16 * i];
        std::uint32_t size = dword(entry + 8), offset = dword(entry + 12);
        if (offset + size > file.size()) return {};
        images.push_back({entry[0], entry[1], word(entry + 6), {&file[offset], &file[offset] + size}});
    }
    return images;
}

std::vector<std::uint8_t> resourceBytes(HMODULE module, const wchar_t* type, const wchar_t* name) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return {};
    const std::uint8_t* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return {data, data + SizeofResource(module, found)};
}

BOOL CALLBACK keepFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
    *reinterpret_cast<std::wstring*>(first) =
        IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name;
    return FALSE;
}

// The first icon group in resource order, resolved into its RT_ICON images.
std::vector<IconImage> firstIconGroup(HMODULE module, std::wstring& groupName) {
    EnumResourceNamesW(module, RT_GROUP_ICON, keepFirstName, reinterpret_cast<LONG_PTR>(&groupName));
    std::vector<IconImage> images;
    if (groupName.empty()) return images;
    std::vector<std::uint8_t> group = resourceBytes(module, RT_GROUP_ICON, groupName.c_str());
    if (group.size() < 6) return images;
    for (unsigned i = 0; i < word(&group[4]) && 6 + 14 * (i + 1) <= group.size(); ++i) {
        const std::uint8_t* entry = &group[6 + 14 * i];
        images.push_back({entry[0], entry[1], word(entry + 6),
                          resourceBytes(module, RT_ICON, MAKEINTRESOURCEW(word(entry + 12)))});
    }
    return images;
}

struct ImageCase {
    const char* name;
    const wchar_t* exeVariable;
    const wchar_t* iconVariable;
    WORD fileVersion[4];
    WORD productVersion[4];
    // Name and expected value of each text; nullptr: the text must be absent.
    std::vector<std::pair<const wchar_t*, const wchar_t*>> texts;
    // The manifest's DPI elements; nullptr: the element must be absent.
    const char* dpiAware;
    const char* dpiAwareness;
};

void PrintTo(const ImageCase& image, std::ostream* out) { *out << image.name; }

const ImageCase kImages[] = {
    {"Branded", L"BRAND_EXE", L"BRAND_ICON", {2, 3, 4, 17}, {2, 3, 4, 5},
     {{L"ProductName", L"Hello \u00dcr\u00fcn"},
      {L"CompanyName", L"ACME; \"Quoted\" \\ Ltd."},
      {L"FileDescription", L"Hello launcher"},
      {L"LegalCopyright", L"\u00a9 2026 ACME"},
      {L"ProductVersion", L"2.3.4.5"},
      {L"FileVersion", L"2.3.4.17"},
      {L"InternalName", L"Brand Test"},
      {L"OriginalFilename", L"Brand Test.exe"}},
     "true", nullptr},  // branded with --dpi-awareness system
    {"Default", L"LAUNCHER_EXE", L"LAUNCHER_ICON", {1, 0, 0, 0}, {1, 0, 0, 0},
     {{L"ProductName", L"Java Launcher"},
      {L"CompanyName", nullptr},
      {L"FileDescription", L"Java-Anwendungsstarter"},
      {L"LegalCopyright", nullptr},
      {L"ProductVersion", L"1.0.0.0"},
      {L"FileVersion", L"1.0.0.0"},
      {L"InternalName", L"launcher"},
      {L"OriginalFilename", L"launcher.exe"}},
     "true/PM", "PerMonitorV2, PerMonitor, system"},
};

class LauncherImage : public testing::TestWithParam<ImageCase> {
protected:
    void SetUp() override {
        exe_ = environment(GetParam().exeVariable);
        icon_ = environment(GetParam().iconVariable);
        ASSERT_FALSE(exe_.empty() || icon_.empty()) << "the environment must name the image and its icon";
    }
    std::wstring exe_, icon_;
};

TEST_P(LauncherImage, FirstIconGroupHoldsTheImagesOfTheIconFile) {
    std::vector<IconImage> expected = imagesOfIconFile(readFile(icon_));
    ASSERT_FALSE(expected.empty()) << "cannot read the icon file";
    LoadedLibrary module(LoadLibraryExW(exe_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << "LoadLibraryExW failed: " << GetLastError();

    std::wstring groupName;
    std::vector<IconImage> images = firstIconGroup(module.get(), groupName);
    ASSERT_EQ(images.size(), expected.size());
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].width, expected[i].width) << "image " << i;
        EXPECT_EQ(images[i].height, expected[i].height) << "image " << i;
        EXPECT_EQ(images[i].bitCount, expected[i].bitCount) << "image " << i;
        EXPECT_TRUE(images[i].bytes == expected[i].bytes) << "image " << i << " differs from the icon file's";
    }
    // Dialogs 201 and 231 name icon 32513 for the system's error icon; an
    // icon of ours under that id would take its place.
    EXPECT_EQ(FindResourceW(module.get(), MAKEINTRESOURCEW(32513), RT_GROUP_ICON), nullptr);
    // Windows makes a usable icon of the group (what Explorer does with it).
    HICON loaded = static_cast<HICON>(LoadImageW(module.get(), groupName.c_str(), IMAGE_ICON, 32, 32, 0));
    EXPECT_NE(loaded, nullptr);
    if (loaded != nullptr) DestroyIcon(loaded);
}

TEST_P(LauncherImage, VersionInformationHoldsTheGivenTextsAndNumbers) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(exe_.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version information: " << GetLastError();
    std::vector<std::uint8_t> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe_.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const WORD* file = GetParam().fileVersion;
    const WORD* product = GetParam().productVersion;
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(file[0] << 16 | file[1]));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(file[2] << 16 | file[3]));
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(product[0] << 16 | product[1]));
    EXPECT_EQ(fixed->dwProductVersionLS, static_cast<DWORD>(product[2] << 16 | product[3]));

    for (const auto& text : GetParam().texts) {
        std::wstring path = std::wstring(L"\\StringFileInfo\\040704b0\\") + text.first;
        wchar_t* value = nullptr;
        bool found = VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) != 0;
        if (text.second == nullptr) {
            EXPECT_FALSE(found) << "unexpected " << testing::PrintToString(std::wstring(text.first));
        } else {
            ASSERT_TRUE(found) << "missing " << testing::PrintToString(std::wstring(text.first));
            EXPECT_EQ(std::wstring(value), text.second);
        }
    }
}

// The text of the one element <tag ...>text</tag>, "(none)" without one, "(more)" with several.
std::string elementText(const std::string& xml, const std::string& tag) {
    size_t at = xml.find("<" + tag + " "), end = std::string::npos;
    if (at == std::string::npos) at = xml.find("<" + tag + ">");
    if (at == std::string::npos) return "(none)";
    if (xml.find("<" + tag + " ", at + 1) != std::string::npos || xml.find("<" + tag + ">", at + 1) != std::string::npos)
        return "(more)";
    size_t start = xml.find('>', at) + 1;
    end = xml.find("</" + tag + ">", start);
    return end == std::string::npos ? "(open)" : xml.substr(start, end - start);
}

TEST_P(LauncherImage, ManifestDeclaresTheChosenDpiAwareness) {
    LoadedLibrary module(LoadLibraryExW(exe_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << "LoadLibraryExW failed: " << GetLastError();
    // RT_MANIFEST 1 is the one the loader reads for an executable.
    std::vector<std::uint8_t> bytes = resourceBytes(module.get(), RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(bytes.empty());
    std::string manifest(bytes.begin(), bytes.end());
    EXPECT_EQ(elementText(manifest, "dpiAware"), GetParam().dpiAware) << manifest;
    EXPECT_EQ(elementText(manifest, "dpiAwareness"), GetParam().dpiAwareness ? GetParam().dpiAwareness : "(none)")
        << manifest;
}

INSTANTIATE_TEST_SUITE_P(BuiltImages, LauncherImage, testing::ValuesIn(kImages),
                         [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

}  // namespace
