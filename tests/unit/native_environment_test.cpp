// The runtime's folders, the native library path and the new "Path", as
// texts before the environment is expanded.
#include <gtest/gtest.h>

#include <string>

#include "vm/native_environment.h"

namespace {

struct RemoveCase {
    std::wstring path;
    // How many components to take off the end, one backslash for each.
    unsigned count;
    std::wstring expected;
};

class RemovePathComponents : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemovePathComponents, CutsAtTheLastBackslashEachTime) {
    EXPECT_EQ(removePathComponents(GetParam().path, GetParam().count), GetParam().expected)
        << ::testing::PrintToString(GetParam().path) << " minus " << GetParam().count;
}

// Taking three off the first path removes jvm.dll, client and bin. Two backslashes in a row
// enclose an empty component, so "a\\b" needs two steps to become "a". For the same reason a
// backslash at the end costs one step and leaves the folder's name in place.
INSTANTIATE_TEST_SUITE_P(
    Paths, RemovePathComponents,
    ::testing::Values(RemoveCase{L"C:\\Java\\jre\\bin\\client\\jvm.dll", 3, L"C:\\Java\\jre"},
                      RemoveCase{L"C:\\Java\\jre\\bin\\client\\jvm.dll", 2, L"C:\\Java\\jre\\bin"},
                      RemoveCase{L"C:\\Java\\jre\\bin\\client\\jvm.dll", 0, L"C:\\Java\\jre\\bin\\client\\jvm.dll"},
                      RemoveCase{L"\\\\srv\\share\\bin\\server\\jvm.dll", 3, L"\\\\srv\\share"},
                      // Fewer backslashes than components: shorter, never a failure.
                      RemoveCase{L"C:\\jvm.dll", 3, L"C:"}, RemoveCase{L"bin\\jvm.dll", 3, L"bin"},
                      RemoveCase{L"jvm.dll", 3, L"jvm.dll"}, RemoveCase{L"", 1, L""},
                      RemoveCase{L"a\\\\b", 1, L"a\\"}, RemoveCase{L"a\\\\b", 2, L"a"},
                      RemoveCase{L"C:\\Java\\", 1, L"C:\\Java"}));

const std::wstring kVmLibrary = L"C:\\Java\\jre\\bin\\server\\jvm.dll";

// The home folder lies three components above the library and the bin folder two, whether the
// library sits in client or server.
TEST(RuntimeFolders, HomeAndBinComeFromTheVmLibrary) {
    EXPECT_EQ(runtimeHomeOf(kVmLibrary), L"C:\\Java\\jre");
    EXPECT_EQ(runtimeBinFolderOf(kVmLibrary), L"C:\\Java\\jre\\bin");
}

// Variables such as %Path% must come out unexpanded, since expansion is a later step.
TEST(NativeLibraryPathText, ListsValueLauncherFolderCurrentFolderOldPathAndLib) {
    EXPECT_EQ(nativeLibraryPathText(L"%APPDATA%\\MyApp\\native", L"C:\\App\\", kVmLibrary),
              L"%APPDATA%\\MyApp\\native;C:\\App\\;.;%Path%;C:\\Java\\jre\\lib");
    // A value that ends with the separator does not get a second one.
    EXPECT_EQ(nativeLibraryPathText(L"D:\\native;", L"C:\\App\\", kVmLibrary),
              L"D:\\native;C:\\App\\;.;%Path%;C:\\Java\\jre\\lib");
    // A library name without a folder has nothing to cut, so the name itself ends up as the home
    // folder.
    EXPECT_EQ(nativeLibraryPathText(L"a;b", L"C:\\App\\", L"jvm.dll"), L"a;b;C:\\App\\;.;%Path%;jvm.dll\\lib");
}

TEST(ProcessPathText, SystemPathFirstOldPathThenRuntimeBin) {
    // An empty value adds no separator, so the list does not begin with an empty entry.
    EXPECT_EQ(processPathText(L"", kVmLibrary), L"%Path%;C:\\Java\\jre\\bin");
    EXPECT_EQ(processPathText(L"C:\\Tools", kVmLibrary), L"C:\\Tools;%Path%;C:\\Java\\jre\\bin");
    EXPECT_EQ(processPathText(L"C:\\Tools;", kVmLibrary), L"C:\\Tools;%Path%;C:\\Java\\jre\\bin");
    EXPECT_EQ(processPathText(L"C:\\A;C:\\B", kVmLibrary), L"C:\\A;C:\\B;%Path%;C:\\Java\\jre\\bin");
}

}  // namespace
