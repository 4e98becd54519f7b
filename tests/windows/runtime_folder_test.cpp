// VM library selection on real folder layouts, and the machine check on
// real images of both machine types.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "runtime/runtime_folder.h"

namespace {

// Derives the folder from the running test program, so the result does not depend on the current
// directory.
std::wstring buildFolder() {
    // The build folder holds every build: build/<arch>/tests/windows/windows_tests.exe.
    wchar_t path[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring p(path);
    // Each round cuts the last component: windows_tests.exe, windows, tests and the architecture
    // folder, which leaves the path of build without a backslash.
    for (int i = 0; i < 4; ++i) p = p.substr(0, p.rfind(L'\\'));
    return p + L"\\";
}

// Each test builds its runtime folders below one temporary folder, which is deleted with all its
// content afterwards. base_ ends in a backslash, so names can be appended directly.
class RuntimeFolder : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        base_ = std::wstring(temp) + L"rtfolder-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(base_.c_str(), nullptr);
    }
    void TearDown() override {
        // The shell expects a list of paths closed by two NULs: one is appended here, c_str()
        // supplies the other. The final backslash of base_ is cut first.
        std::wstring from = base_.substr(0, base_.size() - 1) + L'\0';
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NO_UI;
        SHFileOperationW(&op);
    }
    // Creates the files, given relative to the home, and returns the home with its final
    // backslash, the form selectVmLibrary needs.
    std::wstring home(const std::wstring& name, const std::vector<std::wstring>& files) {
        std::wstring h = base_ + name + L"\\";
        for (const std::wstring& f : files) {
            std::wstring full = h + f;
            // CreateDirectoryW makes one level at a time, so every backslash after base_ is
            // visited: for both\bin\client\jvm.dll it makes both, both\bin and both\bin\client. A
            // level that exists already just fails and is ignored, which lets several files share
            // folders.
            for (size_t at = full.find(L'\\', base_.size()); at != std::wstring::npos; at = full.find(L'\\', at + 1))
                CreateDirectoryW(full.substr(0, at).c_str(), nullptr);
            // The files stay empty: the selection is expected to go by their presence, not their
            // content.
            HANDLE file = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(file);
        }
        return h;
    }
    std::wstring base_;
};

}  // namespace

TEST_F(RuntimeFolder, SelectsTheVmLibraryPerJvmType) {
    std::wstring both = home(L"both", {L"bin\\client\\jvm.dll", L"bin\\server\\jvm.dll"});
    std::wstring clientOnly = home(L"client", {L"bin\\client\\jvm.dll"});
    std::wstring serverOnly = home(L"server", {L"bin\\server\\jvm.dll"});
    std::wstring jrockit = home(L"jrockit", {L"bin\\jrockit\\jvm.dll"});
    std::wstring hotspot = home(L"hotspot", {L"bin\\hotspot\\jvm.dll", L"bin\\jrockit\\jvm.dll"});
    std::wstring classic = home(L"classic", {L"bin\\classic\\jvm.dll", L"bin\\hotspot\\jvm.dll"});
    // Type 0 takes a non-server library first and falls back to the server one. Type 1 takes the
    // server library or nothing. Type 2 prefers the server library but accepts another. Among the
    // rest, classic goes before hotspot and hotspot before jrockit.
    struct Case {
        const std::wstring* home;
        int type;
        const wchar_t* expected;  // relative, or nullptr for none
        bool server;
    } cases[] = {
        {&both, 0, L"bin\\client\\jvm.dll", false},   {&both, 1, L"bin\\server\\jvm.dll", true},
        {&both, 2, L"bin\\server\\jvm.dll", true},    {&clientOnly, 1, nullptr, false},
        {&clientOnly, 2, L"bin\\client\\jvm.dll", false}, {&serverOnly, 0, L"bin\\server\\jvm.dll", true},
        {&jrockit, 0, L"bin\\jrockit\\jvm.dll", false}, {&jrockit, 2, L"bin\\jrockit\\jvm.dll", false},
        {&jrockit, 1, nullptr, false},                {&hotspot, 0, L"bin\\hotspot\\jvm.dll", false},
        {&classic, 0, L"bin\\classic\\jvm.dll", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " case " << (&c - cases));
        bool server = !c.server;  // must be overwritten when found
        std::wstring found = selectVmLibrary(*c.home, c.type, &server);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, L"");
            EXPECT_EQ(server, !c.server);  // left as it was
        } else {
            // The result is the home and the relative path joined, so it is absolute here.
            EXPECT_EQ(found, *c.home + c.expected);
            EXPECT_EQ(server, c.server);
        }
    }
}

TEST_F(RuntimeFolder, EmptyOrUnterminatedHomeFindsNothing) {
    std::wstring h = home(L"plain", {L"bin\\client\\jvm.dll", L"bin\\java.dll"});
    EXPECT_EQ(selectVmLibrary(L"", 0), L"");
    // The library exists, but the home lacks its final backslash. Callers have to pass the home
    // terminated.
    EXPECT_EQ(selectVmLibrary(h.substr(0, h.size() - 1), 0), L"");
    EXPECT_TRUE(hasJavaDll(h));
    // base_ only contains the runtime's folder and has no bin folder of its own.
    EXPECT_FALSE(hasJavaDll(base_));
}

TEST_F(RuntimeFolder, MachineCheckFlagsOnlyForeignImagesAndOnlyWithACompanion) {
    const std::wstring x86 = buildFolder() + L"x86\\launcher.exe";
    const std::wstring x64 = buildFolder() + L"x64\\launcher.exe";
    std::wstring notPe = home(L"text", {L"notes.txt"}) + L"notes.txt";
    HANDLE f = CreateFileW(notPe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    WriteFile(f, "MZ but nothing else of an image", 31, &written, nullptr);
    CloseHandle(f);
    unsigned short machine = 0;
    ASSERT_TRUE(imageMachineOf(x86, machine)) << "build the x86 launcher first";
    EXPECT_EQ(machine, 0x014C);
    ASSERT_TRUE(imageMachineOf(x64, machine)) << "build the x64 launcher first";
    EXPECT_EQ(machine, 0x8664);

#if defined(__aarch64__)
    // The ARM64 build's companion is the x86 one.
    const std::wstring arm64 = buildFolder() + L"arm64\\launcher.exe";
    ASSERT_TRUE(imageMachineOf(arm64, machine));
    EXPECT_EQ(machine, 0xAA64);
    const std::wstring& foreign = x86;
    const std::wstring& own = arm64;
#elif defined(_WIN64)
    const std::wstring& foreign = x86;
    const std::wstring& own = x64;
#else
    const std::wstring& foreign = x64;
    const std::wstring& own = x86;
#endif
    struct Case {
        std::wstring library;
        const wchar_t* pairProduct;
        bool needed;
    } cases[] = {
        {foreign, L"C:\\App\\companion.exe", true},  {foreign, L"", false},
        {own, L"C:\\App\\companion.exe", false},     {notPe, L"C:\\App\\companion.exe", false},
        {base_ + L"missing.dll", L"C:\\App\\companion.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Launcher l;
        l.vmLibraryPath = c.library;
        l.pairProduct = c.pairProduct;
        l.pairProductNeeded = !c.needed;
        l.checkVmLibraryMachine();
        EXPECT_EQ(l.pairProductNeeded, c.needed);
    }
}
