// The environment prepared for the VM, on this process's own environment
// (every variable touched is put back after each test), environment
// expansion of texts of any length, and the memory figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/text_conversion.h"
#include "settings_test_support.h"
#include "vm/vm_option_text.h"

using namespace settings_test;

namespace {

// The first call returns the size with the terminator, the second the length without it, so the
// resize drops the extra character: "bin" needs 4 and returns 3. An unset variable gives
// "<unset>", which tells it apart from an empty one.
std::wstring variable(const wchar_t* name) {
    DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) return L"<unset>";
    std::wstring value(needed, L'\0');
    DWORD length = GetEnvironmentVariableW(name, &value[0], needed);
    value.resize(length);
    return value;
}

// Keeps the trailing backslash, so C:\\build\\tests.exe gives C:\\build\\; the expected library
// paths below count on it.
std::wstring launcherFolder() {
    std::wstring path = executablePath();
    return path.substr(0, path.rfind(L'\\') + 1);
}

// Each test gets a new fixture and so an unused Launcher. Path starts from a known value and the
// two LX_ variables start unset, which lets the tests compare whole strings.
class PrepareEnvironment : public ::testing::Test {
protected:
    PrepareEnvironment() { launcher.vmLibraryPath = L"C:\\Java\\jre\\bin\\server\\jvm.dll"; }

    ScopedEnvironment path{L"Path", L"C:\\Windows\\system32"};
    ScopedEnvironment jvmPath{L"LX_JVM_PATH", nullptr};
    ScopedEnvironment jvmHome{L"LX_JVM_HOME", nullptr};
    Launcher launcher;
};

TEST_F(PrepareEnvironment, PublishesTheRuntimeAndPutsItsBinFolderLast) {
    launcher.prepareEnvironment();
    EXPECT_EQ(variable(L"LX_JVM_PATH"), L"C:\\Java\\jre\\bin\\server\\jvm.dll");
    // The home is the library path less its last three parts: jvm.dll, server and bin. The folder
    // added to Path is one level deeper and keeps bin.
    EXPECT_EQ(variable(L"LX_JVM_HOME"), L"C:\\Java\\jre");
    EXPECT_EQ(variable(L"Path"), L"C:\\Windows\\system32;C:\\Java\\jre\\bin");
    // No "Library Path": no option, and the class path will come first.
    EXPECT_EQ(launcher.vmOptions.size(), 0u);
    EXPECT_TRUE(launcher.libraryPath.empty());
}

TEST_F(PrepareEnvironment, SystemPathComesFirstWithOneSeparator) {
    launcher.systemPath = L"C:\\Tools";
    launcher.prepareEnvironment();
    EXPECT_EQ(variable(L"Path"), L"C:\\Tools;C:\\Windows\\system32;C:\\Java\\jre\\bin");

    // The first call has already changed Path, so it goes back to the starting value; otherwise
    // the second launcher would build on the first one's result. The fixture still restores the
    // real value at the end.
    SetEnvironmentVariableW(L"Path", L"C:\\Windows\\system32");
    Launcher second;
    second.vmLibraryPath = launcher.vmLibraryPath;
    // Ends in a separator, unlike the first case, and the result must be the same: one is added
    // only where it is missing.
    second.systemPath = L"C:\\Tools;";
    second.prepareEnvironment();
    EXPECT_EQ(variable(L"Path"), L"C:\\Tools;C:\\Windows\\system32;C:\\Java\\jre\\bin");
}

TEST_F(PrepareEnvironment, SystemPathReferencesAreExpanded) {
    ScopedEnvironment tools(L"VMENV_TOOLS", L"D:\\tools");
    launcher.systemPath = L"%VMENV_TOOLS%\\bin";
    launcher.prepareEnvironment();
    EXPECT_EQ(variable(L"Path"), L"D:\\tools\\bin;C:\\Windows\\system32;C:\\Java\\jre\\bin");
}

TEST_F(PrepareEnvironment, LibraryPathBecomesTheFirstOptionWithTheOldPath) {
    ScopedEnvironment appData(L"APPDATA", L"C:\\Users\\me\\AppData\\Roaming");
    launcher.systemPath = L"C:\\Tools";
    launcher.libraryPath = L"%APPDATA%\\MyApp\\native";
    launcher.prepareEnvironment();
    // The old "Path": neither the "System Path" folders nor the runtime's bin.
    std::wstring expected = L"C:\\Users\\me\\AppData\\Roaming\\MyApp\\native;" + launcherFolder() +
                            L";.;C:\\Windows\\system32;C:\\Java\\jre\\lib";
    // The setting is replaced by the whole list: its own expanded folder, the launcher's folder,
    // the current folder, the old Path and the runtime's lib folder.
    EXPECT_EQ(launcher.libraryPath, expected);
    ASSERT_EQ(launcher.vmOptions.size(), 1u);
    EXPECT_EQ(launcher.vmOptions[0], toThreadCodePage(L"-Djava.library.path=" + expected));
    EXPECT_EQ(variable(L"Path"), L"C:\\Tools;C:\\Windows\\system32;C:\\Java\\jre\\bin");
}

TEST_F(PrepareEnvironment, AShortVmLibraryPathGivesShorterFolders) {
    // There is only one backslash to cut at. After jvm.dll is removed nothing more can be taken
    // off, so the home and the bin folder both end up as "bin".
    launcher.vmLibraryPath = L"bin\\jvm.dll";
    launcher.prepareEnvironment();
    EXPECT_EQ(variable(L"LX_JVM_HOME"), L"bin");
    EXPECT_EQ(variable(L"Path"), L"C:\\Windows\\system32;bin");
}

TEST_F(PrepareEnvironment, LibraryFoldersOutsideTheCodePageTakeTheirShortForm) {
    // The character is picked at run time because it depends on the machine's code page; zero
    // means there is none to test with.
    wchar_t foreign = characterOutsideThreadCodePage();
    if (foreign == 0) GTEST_SKIP() << "the thread's code page carries every character";
    TempFolder scratch;
    std::wstring native = scratch / (L"native" + std::wstring(1, foreign) + L"libs");
    ASSERT_TRUE(CreateDirectoryW(native.c_str(), nullptr));
    std::wstring shortForm = systemShortPath(native);
    ASSERT_FALSE(shortForm.empty()) << "no short name on this file system";
    ASSERT_NE(shortForm, native) << "no short name on this file system";

    // The second folder does not exist, so it has no short name and must stay in the list as
    // written.
    launcher.libraryPath = native + L";C:\\gone" + std::wstring(1, foreign);
    launcher.prepareEnvironment();
    // The setting keeps its real text; only the narrowed option differs.
    EXPECT_EQ(launcher.libraryPath.compare(0, native.size(), native), 0);
    ASSERT_EQ(launcher.vmOptions.size(), 1u);
    // The expected text goes through the same conversion as the option, so whatever the code page
    // makes of the remaining foreign character is equal on both sides.
    EXPECT_EQ(launcher.vmOptions[0], toThreadCodePage(L"-Djava.library.path=" + shortForm + L";C:\\gone" + foreign +
                                                      L";" + launcherFolder() + L";.;C:\\Windows\\system32;C:\\Java\\jre\\lib"));
}

// --- environment expansion --------------------------------------------------

class ExpandEnvironment : public ::testing::Test {
protected:
    ScopedEnvironment a{L"VMENV_A", L"alpha"};
    ScopedEnvironment b{L"VMENV_B", L"beta"};
    ScopedEnvironment unset{L"VMENV_UNSET", nullptr};

    // Takes the text by value because expandEnvironment changes its argument in place.
    static std::wstring expanded(std::wstring text) {
        expandEnvironment(text);
        return text;
    }
    // Gives the system's own answer as the yardstick. The fixed buffer is enough because only the
    // short texts are passed here, never the padded ones.
    static std::wstring bySystem(const std::wstring& text) {
        wchar_t buffer[4096];
        DWORD length = ExpandEnvironmentStringsW(text.c_str(), buffer, 4096);
        return length == 0 ? L"<failed>" : std::wstring(buffer);
    }
};

TEST_F(ExpandEnvironment, DefinedReferencesAreReplacedOthersStay) {
    // The lower-case name is found too, since Windows ignores case in variable names; the
    // undefined reference keeps both percent signs.
    EXPECT_EQ(expanded(L"%VMENV_A%\\x;%VMENV_UNSET%;%vmenv_b%"), L"alpha\\x;%VMENV_UNSET%;beta");
    EXPECT_EQ(expanded(L"no references"), L"no references");
    EXPECT_EQ(expanded(L""), L"");
    EXPECT_EQ(expanded(L"50%"), L"50%");
}

// Long texts are expanded reference by reference; the result must be the
// system's, whatever stands before.
TEST_F(ExpandEnvironment, LongTextsFollowTheSystemsRule) {
    // Longer than the system's 32K limit, and free of percent signs so that it cannot become part
    // of a reference.
    const std::wstring padding(40000, L'x');
    // Many of these are ambiguous: after an undefined name, a percent sign may close that
    // reference or open the next. The expected results therefore come from the system and are not
    // written out.
    for (const wchar_t* text : {L"%VMENV_A%", L"%VMENV_UNSET%VMENV_A%", L"%VMENV_A%%VMENV_B%", L"%%VMENV_A%",
                                L"a%VMENV_UNSET%b%VMENV_B%c", L"%VMENV_A%VMENV_B%", L"100%", L"%%", L"%%%",
                                L"%VMENV_A", L"%=C:%", L"% VMENV_A%"}) {
        std::wstring system = bySystem(text);
        std::wstring whole = expanded(padding + text);
        // Must stop the test on failure, because substr below throws if the result is shorter than
        // the padding.
        ASSERT_EQ(whole.compare(0, padding.size(), padding), 0);  // the padding comes through untouched
        EXPECT_EQ(whole.substr(padding.size()), system) << ::testing::PrintToString(std::wstring(text));
        EXPECT_EQ(expanded(text), system) << ::testing::PrintToString(std::wstring(text));
    }
}

TEST_F(ExpandEnvironment, NothingIsCutWhenTheResultOutgrowsTheSystemLimit) {
    // One value stays below the limit, but two of them with the brackets, separators and "alpha"
    // make 60,009 characters.
    std::wstring big(30000, L'v');
    ScopedEnvironment large(L"VMENV_LARGE", big.c_str());
    // A short text whose result is far longer than 32K characters.
    EXPECT_EQ(expanded(L"[%VMENV_LARGE%;%VMENV_LARGE%;%VMENV_A%]"), L"[" + big + L";" + big + L";alpha]");
    // A class path of many entries with a reference at its very end.
    std::wstring classPath;
    // Entries are 25 to 28 characters long, 138,890 in all, so the reference lies far beyond what
    // a single system call can take.
    for (int i = 0; i < 5000; ++i) classPath += L"C:\\App\\lib\\library-" + std::to_wstring(i) + L".jar;";
    EXPECT_EQ(expanded(classPath + L"%VMENV_B%"), classPath + L"beta");
}

TEST(MemoryFigures, AreTheSystemsOwn) {
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    MemoryFigures figures = currentMemoryFigures();
    // Total memory stays the same between the two calls and can be compared exactly; available
    // memory changes all the time, so it is only checked to be above zero.
    EXPECT_EQ(figures.totalPhysical, status.dwTotalPhys);
    EXPECT_GT(figures.totalPhysical, 0u);
    EXPECT_GT(figures.availableVirtual, 0u);
}

}  // namespace
