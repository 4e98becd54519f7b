// The registry search against real keys in both registry views of the Wine
// prefix. Keys are removed after each test.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "runtime/runtime_locator.h"

namespace {

// The tests pick roots by index, so the order matters: 0 and 1 are the newer JDK and JRE keys, 2
// and 3 the older ones, 4 and 5 JRockit, 6 IBM. clearRoots walks the same list, so a root added
// for a test is also cleaned up.
const wchar_t* const kRoots[] = {
    L"Software\\JavaSoft\\JDK", L"Software\\JavaSoft\\JRE", L"Software\\JavaSoft\\Java Development Kit",
    L"Software\\JavaSoft\\Java Runtime Environment", L"Software\\JRockit\\Java Runtime Environment",
    L"Software\\JRockit\\Java Development Kit", L"Software\\IBM\\Java2 Runtime Environment"};

// Names the view explicitly, so a test reaches either one whether it runs as a 32-bit or a 64-bit
// process.
REGSAM viewFlag(bool is64) { return is64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY; }

void writeFile(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A failed ASSERT leaves only this function. The test is marked as failed, but the caller
    // carries on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create file";
    CloseHandle(h);
}

void removeTree(const std::wstring& folder) {
    // The shell reads a list of paths that ends with two NULs; c_str() supplies the second.
    std::wstring from = folder + L'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

// Clears the roots before each test as well as after it, because any entry already there would
// compete with those the test registers. This deletes the roots in HKEY_LOCAL_MACHINE whole,
// existing registrations included, so the tests need write access and a registry that may lose
// them.
class RegistrySearch : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        base_ = std::wstring(temp) + L"locator-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(base_.c_str(), nullptr);
        clearRoots();
    }
    void TearDown() override {
        clearRoots();
        // The final backslash is cut, as removeTree appends only the NUL that ends the path.
        removeTree(base_.substr(0, base_.size() - 1));
    }

    void clearRoots() {
        for (bool is64 : {false, true})
            for (const wchar_t* root : kRoots) deleteTree(root, is64);
    }
    static void deleteTree(const wchar_t* root, bool is64) {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, root, 0, KEY_ALL_ACCESS | viewFlag(is64), &key) == ERROR_SUCCESS) {
            // With no subkey named, this empties the key but leaves the key itself, which
            // RegDeleteKeyExW then removes. That call needs the view again, since it starts from
            // HKEY_LOCAL_MACHINE and not from the opened key.
            RegDeleteTreeW(key, nullptr);
            RegCloseKey(key);
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, root, viewFlag(is64), 0);
        }
    }

    // A runtime folder with the given VM libraries ("client", "server", ...).
    std::wstring runtime(const std::wstring& name, std::vector<std::wstring> vms, bool inJre = false) {
        std::wstring home = base_ + name + L"\\";
        CreateDirectoryW(home.c_str(), nullptr);
        // With inJre the files go into the jre subfolder, as in old JDKs, while the returned path
        // stays the outer folder, the one such a JDK registers.
        std::wstring runtimeHome = home;
        if (inJre) {
            runtimeHome += L"jre\\";
            CreateDirectoryW(runtimeHome.c_str(), nullptr);
        }
        CreateDirectoryW((runtimeHome + L"bin").c_str(), nullptr);
        // java.dll is there in every case, so an empty list of VMs gives a runtime that lacks only
        // its jvm.dll.
        writeFile(runtimeHome + L"bin\\java.dll");
        for (const std::wstring& vm : vms) {
            CreateDirectoryW((runtimeHome + L"bin\\" + vm).c_str(), nullptr);
            writeFile(runtimeHome + L"bin\\" + vm + L"\\jvm.dll");
        }
        return home;
    }

    // A null javaHome creates the version key without a JavaHome value. byteCount overrides the
    // stored size, so a test can leave out the final NUL or store half a character.
    static void registerRuntime(const wchar_t* root, const std::wstring& subkey, const std::wstring* javaHome,
                                bool is64 = false, DWORD type = REG_SZ, DWORD byteCount = DWORD(-1)) {
        HKEY key;
        std::wstring path = std::wstring(root) + L"\\" + subkey;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | viewFlag(is64),
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (javaHome != nullptr) {
            // DWORD(-1) stands for the regular size, which is the text and its NUL in bytes.
            DWORD size = byteCount != DWORD(-1) ? byteCount : DWORD((javaHome->size() + 1) * sizeof(wchar_t));
            RegSetValueExW(key, L"JavaHome", 0, type, reinterpret_cast<const BYTE*>(javaHome->c_str()), size);
        }
        RegCloseKey(key);
    }

    std::wstring base_;
};

// The launcher object is neither copied nor moved; build it in place.
#define LAUNCHER(name, ...)  \
    Launcher name;           \
    configure(name, __VA_ARGS__)

// Allows both JDKs and JREs and sets the version range; tests change other settings afterwards.
// The word any opens that end of the range. The parts a version leaves out count as 0 in the
// minimum and 65535 in the maximum, so a maximum of 17 still admits 17.0.9.
void configure(Launcher& l, const wchar_t* minimum, const wchar_t* maximum) {
    l.jdkPreferred = l.jrePreferred = true;
    if (std::wstring(minimum) == L"any") l.minimumVersion = JavaVersion::all(0);
    else l.minimumVersion.parse(minimum, 0);
    if (maximum == nullptr) l.maximumVersion = JavaVersion();  // an absent maximum is 0.0.0.0
    else if (std::wstring(maximum) == L"any") l.maximumVersion = JavaVersion::all(65535);
    else l.maximumVersion.parse(maximum, 65535);
}

// Searches the view of this process's own bitness, so entries meant to be found are registered
// with kOwnViewIs64Bit.
bool searchOwn(Launcher& l, std::wstring& home, JavaVersion& version) {
    return RuntimeLocator(l).search(RegistryView::Own, home, version);
}

}  // namespace

TEST_F(RegistrySearch, FindsTheHighestVersionInRangeAcrossRoots) {
    std::wstring jre8 = runtime(L"jre8", {L"client"});
    std::wstring jdk17 = runtime(L"jdk17", {L"server"});
    std::wstring jdk21 = runtime(L"jdk21", {L"server"});
    // The three versions lie under two different roots, so the highest one is found only by
    // comparing across roots.
    registerRuntime(kRoots[3], L"1.8.0_402", &jre8, kOwnViewIs64Bit);
    registerRuntime(kRoots[0], L"17.0.9", &jdk17, kOwnViewIs64Bit);
    registerRuntime(kRoots[0], L"21.0.2", &jdk21, kOwnViewIs64Bit);

    // The range 1.8 to 17 excludes 21.0.2 and yields 17.0.9; 1.8 to 1.8 still takes in 1.8.0_402.
    // With 11 as the minimum, the highest version wins again, not the nearest.
    struct Case {
        const wchar_t* minimum;
        const wchar_t* maximum;
        const std::wstring* home;
    } cases[] = {
        {L"any", L"any", &jdk21},
        {L"1.8", L"17", &jdk17},
        {L"1.8", L"1.8", &jre8},
        {L"11", L"any", &jdk21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minimum, c.minimum + wcslen(c.minimum)));
        LAUNCHER(l, c.minimum, c.maximum);
        std::wstring home;
        JavaVersion version;
        ASSERT_TRUE(searchOwn(l, home, version));
        EXPECT_EQ(home, *c.home);
    }
}

TEST_F(RegistrySearch, AbsentMaximumAcceptsNoVersionAboveZero) {
    std::wstring jre8 = runtime(L"jre8", {L"client"});
    registerRuntime(kRoots[3], L"1.8", &jre8, kOwnViewIs64Bit);
    LAUNCHER(l, L"any", nullptr);
    // A failed search must leave the caller's folder alone.
    std::wstring home = L"untouched";
    JavaVersion version;
    EXPECT_FALSE(searchOwn(l, home, version));
    EXPECT_EQ(home, L"untouched");
}

TEST_F(RegistrySearch, OldJdkKeyPointsIntoItsJreFolder) {
    // java.dll and jvm.dll lie below jre, while the registry gets the outer folder. The search has
    // to add the subfolder itself.
    std::wstring jdk = runtime(L"jdk6", {L"client"}, true);
    registerRuntime(kRoots[2], L"1.6.0_45", &jdk, kOwnViewIs64Bit);
    LAUNCHER(l, L"any", L"any");
    std::wstring home;
    JavaVersion version;
    ASSERT_TRUE(searchOwn(l, home, version));
    EXPECT_EQ(home, jdk + L"jre\\");
    // The update number after the underscore becomes the fourth part of the version.
    EXPECT_EQ(version.toString(), L"1.6.0.45");
}

TEST_F(RegistrySearch, OnlyJdkNeverTakesAJreAndUnknownSourceSearchesNothing) {
    std::wstring jre = runtime(L"jre", {L"client"});
    // The same folder is registered under both the new and the old JRE key, so neither may slip
    // through when only JDKs are wanted.
    registerRuntime(kRoots[1], L"17", &jre, kOwnViewIs64Bit);
    registerRuntime(kRoots[3], L"1.8", &jre, kOwnViewIs64Bit);
    std::wstring home;
    JavaVersion version;

    LAUNCHER(onlyJdk, L"any", L"any");
    // configure() has switched on both kinds; clearing this flag and favorMode leaves the JDK as
    // the only source.
    onlyJdk.jrePreferred = false;
    onlyJdk.favorMode = false;
    EXPECT_FALSE(searchOwn(onlyJdk, home, version));

    LAUNCHER(unknown, L"any", L"any");
    unknown.jdkPreferred = unknown.jrePreferred = unknown.favorMode = false;
    EXPECT_FALSE(searchOwn(unknown, home, version));

    // The counter-check: with the usual settings the same entries are found, so the two refusals
    // above come from the flags.
    LAUNCHER(plain, L"any", L"any");
    EXPECT_TRUE(searchOwn(plain, home, version));
}

TEST_F(RegistrySearch, OtherProvidersOnlyWhenAllowed) {
    std::wstring ibm = runtime(L"ibm", {L"classic"});
    registerRuntime(kRoots[6], L"1.8", &ibm, kOwnViewIs64Bit);
    std::wstring home;
    JavaVersion version;
    // With the default provider settings, an IBM entry is passed over even though it is the only
    // one.
    LAUNCHER(sunOnly, L"any", L"any");
    EXPECT_FALSE(searchOwn(sunOnly, home, version));
    LAUNCHER(any, L"any", L"any");
    any.ibmAllowed = any.jrockitAllowed = true;
    any.sunPreferred = false;
    ASSERT_TRUE(searchOwn(any, home, version));
    EXPECT_EQ(home, ibm);
}

TEST_F(RegistrySearch, UnusableJavaHomeValuesAreSkippedSafely) {
    std::wstring good = runtime(L"good", {L"client"});
    std::wstring empty;
    std::wstring noVm = runtime(L"novm", {});
    // Stored without its terminating NUL, and with an odd byte count.
    std::wstring unterminated = good.substr(0, good.size() - 1);
    // The three unusable entries have higher versions than the usable ones: 1.11 ranks above 1.10
    // and 1.10 above 1.9, since the parts compare as numbers. The search therefore has to pass
    // over an empty path, a missing value and a folder without a VM before it gets to 1.5.
    registerRuntime(kRoots[3], L"1.9", &empty, kOwnViewIs64Bit);
    registerRuntime(kRoots[3], L"1.10", nullptr, kOwnViewIs64Bit);
    registerRuntime(kRoots[3], L"1.11", &noVm, kOwnViewIs64Bit);
    registerRuntime(kRoots[3], L"1.5", &unterminated, kOwnViewIs64Bit, REG_SZ,
                    DWORD(unterminated.size() * sizeof(wchar_t)));
    // One byte more than the text leaves half of the NUL in the value. Its version is the lowest,
    // so it must not be the one chosen.
    registerRuntime(kRoots[3], L"1.4", &good, kOwnViewIs64Bit, REG_SZ, DWORD(good.size() * sizeof(wchar_t) + 1));
    LAUNCHER(l, L"any", L"any");
    std::wstring home;
    JavaVersion version;
    ASSERT_TRUE(searchOwn(l, home, version));
    EXPECT_EQ(home, good);  // "...\good" without the backslash gets one
    // Both usable entries lead to the same folder, so only the version shows which one was taken.
    EXPECT_EQ(version.toString(), L"1.5");
}

TEST_F(RegistrySearch, ExpandableJavaHomeIsExpanded) {
    std::wstring good = runtime(L"expand", {L"client"});
    SetEnvironmentVariableW(L"LOCATOR_TEST_BASE", base_.c_str());
    // No backslash between the variable and the name, because base_ already ends in one. The
    // missing final backslash is expected to be added after expansion.
    std::wstring value = L"%LOCATOR_TEST_BASE%expand";
    registerRuntime(kRoots[3], L"1.8", &value, kOwnViewIs64Bit, REG_EXPAND_SZ);
    LAUNCHER(l, L"any", L"any");
    std::wstring home;
    JavaVersion version;
    ASSERT_TRUE(searchOwn(l, home, version));
    EXPECT_EQ(home, good);
}

TEST_F(RegistrySearch, OtherViewOnlyWithCompanionAndThenNeedsIt) {
    std::wstring rt = runtime(L"other", {L"server"});
    // Registered only in the view that does not match this process.
    registerRuntime(kRoots[0], L"17", &rt, !kOwnViewIs64Bit);
    std::wstring home;
    JavaVersion version;

    LAUNCHER(own, L"any", L"any");
    EXPECT_FALSE(searchOwn(own, home, version));

    // Without a companion program to start, a runtime of the other bitness is of no use, so the
    // search refuses it and leaves the flag unset.
    LAUNCHER(noCompanion, L"any", L"any");
    EXPECT_FALSE(RuntimeLocator(noCompanion).search(RegistryView::Other, home, version));
    EXPECT_FALSE(noCompanion.pairProductNeeded);

    LAUNCHER(companion, L"any", L"any");
    companion.pairProduct = L"C:\\App\\companion.exe";
    ASSERT_TRUE(RuntimeLocator(companion).search(RegistryView::Other, home, version));
    EXPECT_EQ(home, rt);
    // The search also records that this runtime can only be used through the companion.
    EXPECT_TRUE(companion.pairProductNeeded);
}

TEST_F(RegistrySearch, FavorServerRanksServerVmsFirstButTheOldJreKeyLooksUpTheDefault) {
    std::wstring jdk = runtime(L"jdk", {L"server"});
    std::wstring jre = runtime(L"jre", {L"client", L"server"});
    registerRuntime(kRoots[0], L"1.7", &jdk, kOwnViewIs64Bit);
    registerRuntime(kRoots[3], L"1.8", &jre, kOwnViewIs64Bit);
    LAUNCHER(l, L"any", L"any");
    // Type 2 favours server VMs. The 1.8 runtime has one, but entries under the old JRE key are
    // looked up as for the default type, which finds its client VM. The 1.7 JDK thus ranks as the
    // only server VM and wins despite the lower version.
    l.jvmType = 2;
    std::wstring home;
    JavaVersion version;
    ASSERT_TRUE(searchOwn(l, home, version));
    EXPECT_EQ(home, jdk);
}

TEST_F(RegistrySearch, PreferredVersionsChooseInListOrder) {
    std::wstring a = runtime(L"a", {L"client"});
    std::wstring b = runtime(L"b", {L"client"});
    registerRuntime(kRoots[3], L"1.7.0_80", &a, kOwnViewIs64Bit);
    registerRuntime(kRoots[3], L"1.8.0_402", &b, kOwnViewIs64Bit);
    LAUNCHER(l, L"any", L"any");
    // The order of the list decides before the version does: 1.7 matches 1.7.0_80 and comes first,
    // so 1.8.0_402 is not taken although it is higher.
    l.preferredVersions = {L"1.7", L"1.8"};
    std::wstring home;
    JavaVersion version;
    ASSERT_TRUE(searchOwn(l, home, version));
    EXPECT_EQ(home, a);
}
