// Runtimes that today's installers register only under their own vendor
// keys, found with "Vendor Registry=yes"; and the JAVA_HOME variable with
// "Use JAVA_HOME=yes". Each scenario registers versions that only its own
// settings accept (scenarios run at the same time in one prefix) and
// removes its keys afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "vendor_keys.h"

namespace e2e {
namespace {

using namespace vendor_keys;

class VendorDiscovery : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
};

// Temurin's and Microsoft's keys (home with and without a final backslash)
// are read only when the settings ask for it.
TEST_P(VendorDiscovery, TemurinAndMicrosoftKeysOnlyWithVendorRegistry) {
    // The version bases end in a dot that versionFor completes: "71101.1." becomes 71101.1.1 for
    // x86 and 71101.1.2 for x64. The first two rows also cover the spelling of yes and a home with
    // a final backslash; the last two show that a missing setting and "no" act alike.
    struct Case {
        const char* version;
        bool temurin;
        const char* homeEnding;
        const char* setting;
        bool found;
    } cases[] = {
        {"71101.1.", true, "", "Vendor Registry=yes", true},
        {"71101.2.", false, "\\", "Vendor Registry=YES", true},
        {"71101.3.", true, "", "", false},
        {"71101.4.", false, "", "Vendor Registry=no", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.setting);
        AppFolder app(arch());
        fs::path home = outside(app, "vendor-runtime");
        copyStandinRuntime(arch(), home);
        std::string version = versionFor(c.version, arch());
        std::string path = windowsPath(home) + c.homeEnding;
        // Declared after app and inside the loop, so the key is removed at the end of each round,
        // before the application folder object goes.
        RegisteredKey key = c.temurin ? temurinKey(ownRegistryView(arch()), "HKLM", version, path)
                                      : microsoftKey(ownRegistryView(arch()), version, path);
        ASSERT_EQ(key.error(), "");
        writeApplication(app, version, c.setting);

        // The answer is passed for the rows that should find a runtime too; expectRanFrom then
        // requires that no window came up to use it.
        LaunchResult result = runLauncher(app, kArguments, {"click:2"});

        if (c.found) {
            expectRanFrom(result, home);
        } else {
            expectDialogCancelled(result);
            // The dialog alone would not show that the runtime was left untouched; a missing
            // record shows it was not loaded either.
            EXPECT_FALSE(StandinRecord(home).exists());
        }
    }
}

// A per-user install writes under HKEY_CURRENT_USER.
TEST_P(VendorDiscovery, PerUserTemurinInstall) {
    AppFolder app(arch());
    fs::path home = outside(app, "per-user");
    copyStandinRuntime(arch(), home);
    std::string version = versionFor("71102.1.", arch());
    RegisteredKey key = temurinKey(ownRegistryView(arch()), "HKCU", version, windowsPath(home));
    ASSERT_EQ(key.error(), "");
    writeApplication(app, version, "Vendor Registry=yes");

    expectRanFrom(runLauncher(app, kArguments), home);
}

// Keys stay behind after an uninstall: a higher version whose folder is gone
// is passed over for the one that is there.
TEST_P(VendorDiscovery, StaleKeyIsPassedOver) {
    AppFolder app(arch());
    fs::path home = outside(app, "installed");
    copyStandinRuntime(arch(), home);
    std::string low = versionFor("71103.1.", arch()), high = versionFor("71103.9.", arch());
    // The folder "uninstalled" is never created. Its version is the higher one, 71103.9.1 against
    // 71103.1.1 for x86, so it would win if the launcher ranked keys without looking at their
    // folders.
    RegisteredKey stale = microsoftKey(ownRegistryView(arch()), high, windowsPath(outside(app, "uninstalled")));
    RegisteredKey installed = microsoftKey(ownRegistryView(arch()), low, windowsPath(home));
    ASSERT_EQ(stale.error() + installed.error(), "");
    // writeApplication would pin a single version, but here both keys must be in range. A limit
    // counts only the parts it names, so a maximum of 71103 still admits 71103.1.1 and 71103.9.1.
    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\nMinimum Version=71103\r\n"
                      "Maximum Version=71103\r\nVendor Registry=yes\r\n\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    app.writeFile("app.jar", "");

    expectRanFrom(runLauncher(app, kArguments), home);
}

// JavaSoft and vendor candidates are ranked together: the highest version
// in range wins, and "Preferred versions" picks across both.
TEST_P(VendorDiscovery, RangesAndPreferredVersionsSpanJavaSoftAndVendorKeys) {
    std::string suffix = arch() == Arch::x86 ? "1" : "2";
    // For x86 the keys are microsoft 71104.1.1, javasoft 71104.2.1 and temurin 71104.3.1. A
    // maximum of 71104.9 admits all three and the highest wins; 71104.2 shuts out temurin, so
    // javasoft is next. Preferring 71104.1 picks microsoft over two higher versions. In the last
    // row nothing matches 71105, so the second entry in the list decides for javasoft.
    struct Case {
        const char* lines;
        const char* chosen;
    } cases[] = {
        {"Maximum Version=71104.9", "temurin"},
        {"Maximum Version=71104.2", "javasoft"},
        {"Maximum Version=71104.9\r\nPreferred versions=71104.1", "microsoft"},
        {"Maximum Version=71104.9\r\nPreferred versions=71105;71104.2", "javasoft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        AppFolder app(arch());
        std::map<std::string, fs::path> homes = {{"microsoft", outside(app, "microsoft")},
                                                 {"javasoft", outside(app, "javasoft")},
                                                 {"temurin", outside(app, "temurin")}};
        // All three homes get a working runtime, so that only the version can decide between them.
        for (const auto& entry : homes) copyStandinRuntime(arch(), entry.second);
        RegisteredKey microsoft = microsoftKey(ownRegistryView(arch()), "71104.1." + suffix, windowsPath(homes["microsoft"]));
        RegisteredRuntime javasoft(ownRegistryView(arch()), "SOFTWARE\\JavaSoft\\JDK\\", "71104.2." + suffix,
                                   windowsPath(homes["javasoft"]));
        RegisteredKey temurin = temurinKey(ownRegistryView(arch()), "HKLM", "71104.3." + suffix, windowsPath(homes["temurin"]));
        ASSERT_EQ(microsoft.error() + javasoft.error() + temurin.error(), "");
        app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\nMinimum Version=71104\r\n" +
                          std::string(c.lines) + "\r\nVendor Registry=yes\r\n\r\n[Class Path]\r\nClass Path=app.jar\r\n");
        app.writeFile("app.jar", "");

        LaunchResult result = runLauncher(app, kArguments, {"click:2"});

        expectRanFrom(result, homes[c.chosen]);
        for (const auto& entry : homes)
            if (entry.first != c.chosen) {
                // The losing runtimes must not even be loaded on the way to the choice.
                EXPECT_FALSE(StandinRecord(entry.second).exists()) << entry.first;
            }
    }
}

// Java 8 under vendor keys is numbered 8.x there and 1.8 everywhere else:
// limits given as 1.8 take it. A key whose name holds
// only the major number gets the rest from its number values or from the
// home's "release" file (a byte order mark first, the version line after a
// long one).
TEST_P(VendorDiscovery, Java8AndMajorOnlyNamesGetTheirFullVersion) {
    std::string suffix = arch() == Arch::x86 ? "1" : "2";
    std::string longLine = "SOURCE=\"" + std::string(5000, 'x') + "\"\n";
    struct Case {
        const char* label;
        std::string key;       // under HKLM
        std::string below;     // down to the key with the home value
        std::string homeValue;
        std::vector<RegisteredKey::Value> values;
        std::string release;   // "" for none
        std::string limits;
    } cases[] = {
        {"Temurin 8", "SOFTWARE\\Eclipse Adoptium\\JRE\\8.0.71109" + suffix + ".6", "hotspot\\MSI", "Path", {}, "",
         // Exact limits: other scenarios' 1.8 keys may be there at the same time.
         "Minimum Version=1.8.0.71109" + suffix + "\r\nMaximum Version=1.8.0.71109" + suffix +
             "\r\nPreferred versions=1.8"},
        {"Zulu 8, release file", "SOFTWARE\\Azul Systems\\Zulu\\zulu-8-jre", "", "InstallationPath", {},
         "\xEF\xBB\xBF" + longLine + "JAVA_VERSION=\"1.8.0_71110" + suffix + "\"\n",
         "Minimum Version=1.8.0.71110" + suffix + "\r\nMaximum Version=1.8.0.71110" + suffix},
        {"Zulu, number values", "SOFTWARE\\Azul Systems\\Zulu\\zulu-7111" + suffix, "", "InstallationPath",
         {{"", "MajorVersion", "REG_DWORD", "7111" + suffix}, {"", "PatchVersion", "REG_DWORD", "2"}}, "",
         "Minimum Version=7111" + suffix + ".0.1\r\nMaximum Version=7111" + suffix + ".0.2"},
        {"Liberica, name only", "SOFTWARE\\BellSoft\\Liberica\\jdk-7112" + suffix, "", "InstallationPath", {},
         "JAVA_VERSION=\"7113.0.1\"\n", "Minimum Version=7112" + suffix + "\r\nMaximum Version=7112" + suffix},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppFolder app(arch());
        fs::path home = outside(app, "vendor-runtime");
        copyStandinRuntime(arch(), home);
        if (!c.release.empty()) std::ofstream(home / "release", std::ios::binary) << c.release;
        std::string keyPath = "HKLM\\" + c.key;
        std::vector<RegisteredKey::Value> values = c.values;
        values.push_back({c.below, c.homeValue, "REG_SZ", windowsPath(home)});
        RegisteredKey key(ownRegistryView(arch()), keyPath, values);
        ASSERT_EQ(key.error(), "");
        app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + c.limits +
                          "\r\nVendor Registry=yes\r\n\r\n[Class Path]\r\nClass Path=app.jar\r\n");
        app.writeFile("app.jar", "");

        expectRanFrom(runLauncher(app, kArguments, {"click:2"}), home);
    }
}

// JAVA_HOME is tried after the registry, and only when the settings say so;
// its version comes from the "release" file.
TEST_P(VendorDiscovery, JavaHomeOnlyWithUseJavaHome) {
    for (bool use : {true, false}) {
        SCOPED_TRACE(use ? "Use JAVA_HOME=yes" : "absent");
        AppFolder app(arch());
        fs::path home = outside(app, "java-home");
        copyStandinRuntime(arch(), home);
        std::string version = versionFor("71106.0.", arch());
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the launcher reads it. JAVA_VERSION_DATE comes first on purpose of the
        // check: a reader that matches only the start of the name would take the date for the
        // version.
        std::ofstream(home / "release", std::ios::binary)
            << "IMPLEMENTOR=\"Stand-in\"\nJAVA_VERSION_DATE=\"2024-01-16\"\nJAVA_VERSION=\"" << version << "\"\n";
        writeApplication(app, version, use ? "Use JAVA_HOME=yes" : "");
        LaunchOptions options;
        // The variable is set in both rounds, so the setting is the only difference between
        // finding the runtime and showing the dialog.
        options.environment = {"JAVA_HOME=" + windowsPath(home)};

        LaunchResult result = runLauncher(app, kArguments, {"click:2"}, options);

        if (use) {
            expectRanFrom(result, home);
        } else {
            expectDialogCancelled(result);
            EXPECT_FALSE(StandinRecord(home).exists());
        }
    }
}

// A runtime of the other bitness is found only in the other registry view,
// and only a companion launcher can run it.
TEST_P(VendorDiscovery, OtherBitsRuntimeGoesToTheCompanion) {
    AppFolder app(arch());
    fs::path home = outside(app, "other-bits");
    copyStandinRuntime(otherArch(arch()), home);
    std::string version = versionFor("71107.0.", arch());
    RegisteredKey key = temurinKey(otherRegistryView(arch()), "HKLM", version, windowsPath(home));
    ASSERT_EQ(key.error(), "");
    std::string companion = arch() == Arch::x86 ? "launcher64.exe" : "launcher32.exe";
    fs::copy_file(launcherExe(otherArch(arch())), app.path() / companion);
    std::string runtimeLines = "Minimum Version=" + version + "\r\nMaximum Version=" + version + "\r\nVendor Registry=yes\r\n";
    // The companion reads an ini file named after itself, such as launcher64.ini. It holds the
    // same version range and Vendor Registry=yes, so the companion can find the runtime by its own
    // search, in the view that is its own.
    std::ofstream(app.path() / fs::path(companion).replace_extension(".ini"), std::ios::binary)
        << "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" << runtimeLines
        << "\r\n[Class Path]\r\nClass Path=app.jar\r\n";
    app.writeFile("app.jar", "");

    // Without a companion: not looked for in the other view.
    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + runtimeLines +
                      "\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    // The companion and its ini file already lie beside the launcher in this run. The dialog
    // therefore shows that their presence is not enough and that Pair Product has to name the
    // companion.
    expectDialogCancelled(runLauncher(app, kArguments, {"click:2"}));
    // This must be checked before the second run, which leaves a record in the same home.
    EXPECT_FALSE(StandinRecord(home).exists());

    app.writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n" + runtimeLines +
                      "\r\n[Application]\r\nPair Product=" + windowsPath(app.path() / companion) +
                      "\r\nPair Return Code=yes\r\n\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    LaunchResult result = runLauncher(app, kArguments);

    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    StandinRecord record(home);
    ASSERT_TRUE(record.exists()) << result;
    // The arguments have passed through two launchers by now and must still be the same, with the
    // space kept inside the second one.
    EXPECT_EQ(record.mainCalls(), std::vector<std::vector<std::string>>{kArguments}) << record.text();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, VendorDiscovery, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
