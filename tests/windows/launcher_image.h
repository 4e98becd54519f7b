#pragma once
// The launcher.exe of the same build tree, mapped as data for the tests that
// read its resources back as the system sees them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "settings_test_support.h"

const WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// The launcher of the same build tree, mapped as data: nothing of it runs.
class LauncherImage {
public:
    LauncherImage() {
        std::wstring folder = settings_test::executablePath();
        folder.resize(folder.rfind(L'\\') + 1);
        path_ = folder + LAUNCHER_IMAGE_FROM_TESTS;
        module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~LauncherImage() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    LauncherImage(const LauncherImage&) = delete;
    LauncherImage& operator=(const LauncherImage&) = delete;

    HMODULE module() const { return module_; }
    const std::wstring& path() const { return path_; }

    // The bytes of one German resource; empty when there is none.
    std::string resource(const wchar_t* type, const wchar_t* name) const {
        HRSRC found = FindResourceExW(module_, type, name, kGerman);
        if (found == nullptr) return std::string();
        HGLOBAL loaded = LoadResource(module_, found);
        const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        return bytes ? std::string(bytes, SizeofResource(module_, found)) : std::string();
    }

private:
    std::wstring path_;
    HMODULE module_ = nullptr;
};

class LauncherResources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(image.module(), nullptr) << "cannot map " << std::string(image.path().begin(), image.path().end())
                                           << " (error " << GetLastError() << ")";
    }
    LauncherImage image;
};
