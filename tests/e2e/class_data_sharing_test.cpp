// Class data sharing with "Class Data Sharing=auto": the archive options by
// the runtime's version (its "release" file), the product's folder under
// LOCALAPPDATA, the archive that the VM writes at its end kept under a name
// with its size, and mapped on the next start; an archive cut short since is
// removed and written anew; without the key, or where nothing fits, the
// options are as before and nothing is made or shown.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "standin_app.h"
#include "standin_expectations.h"
#include "vendor_keys.h"

namespace e2e {
namespace {

const std::string kSettings =
    "[Product Information]\r\nProduct Name=Demo\r\nProduct Code=7\r\n"
    "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n";
const std::string kClassPath = "[Class Path]\r\nClass Path=app.jar\r\n";
const std::vector<std::string> kQuiet = {"-Xshare:auto", "-Xlog:cds=off", "-Xlog:cds+dynamic=off"};

// The names in the product's archive folder, sorted.
std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One run of the app; the record of earlier runs goes first.
LaunchResult runAgain(const StandinApp& app, const LaunchOptions& options = {}) {
    fs::remove(app.folder().path() / "standin-record.txt");
    return app.runWith(options);
}

class ClassDataSharing : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
    // An application whose class path is one jar beside it, with a runtime of `version`.
    std::unique_ptr<StandinApp> application(const std::string& version, const std::string& lines = "",
                                            const std::string& classPath = kClassPath,
                                            const std::string& standinIni = "") const {
        auto app = std::make_unique<StandinApp>(arch(), kSettings + lines + classPath, standinIni);
        app->folder().writeFile("app.jar", "PK jar");
        fs::create_directories(app->folder().localAppData());  // as every Windows profile has it
        if (!version.empty()) app->folder().writeFile("jre/release", "JAVA_VERSION=\"" + version + "\"\n");
        return app;
    }
    static fs::path productFolder(const StandinApp& app) { return app.folder().localAppData() / "Demo 7"; }
};

// 13 to 18: the first run has the VM write the archive at its end, under a
// name of this run's own, which the launcher renames with the archive's size
// once the VM is done; the next run maps it. Cut short, it is removed and
// written again.
TEST_P(ClassDataSharing, DynamicArchiveIsWrittenAtTheEndKeptWithItsSizeAndMappedNextTime) {
    auto app = application("17.0.2", "Class Data Sharing=auto\r\n");
    const std::string folder = windowsPath(productFolder(*app));
    const std::string classPath = "-Djava.class.path=" + app->windowsFolder() + "\\app.jar;";
    fs::path traceFile = app->folder().path().parent_path() / "trace.txt";
    LaunchOptions traced;
    traced.environment = {"LX_TRACE=" + windowsPath(traceFile)};

    expectRanOnce(*app, app->runWith(traced));
    std::vector<std::string> options = app->optionsBeforeHooks();
    std::string trace = vendor_keys::fileText(traceFile);
    ASSERT_EQ(options.size(), 5u) << app->record() << trace;
    EXPECT_EQ(options[0], classPath);
    const std::regex writing(std::regex_replace(folder, std::regex(R"([\\.^$|()\[\]{}*+?])"), R"(\$&)") +
                             R"(\\(app-[0-9a-f]{16})\.jsa\.[0-9]+\.part)");
    std::smatch written;
    const std::string atExit = options[1].substr(std::string("-XX:ArchiveClassesAtExit=").size());
    ASSERT_EQ(options[1].rfind("-XX:ArchiveClassesAtExit=", 0), 0u) << options[1];
    ASSERT_TRUE(std::regex_match(atExit, written, writing)) << atExit;
    EXPECT_EQ(std::vector<std::string>(options.begin() + 2, options.end()), kQuiet);
    EXPECT_EQ(app->linesAfter("archive written "), std::vector<std::string>{"ok"}) << app->record();
    const std::string kept = written[1].str() + "-0000000000001000.jsa";  // 4,096 bytes
    EXPECT_EQ(folderNames(productFolder(*app)), std::vector<std::string>{kept});
    // The trace names what the VM was given and what was kept.
    for (const std::string& line : {"VM option -XX:ArchiveClassesAtExit=" + atExit,
                                    "class data sharing: keeps " + folder + "\\" + kept})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;

    expectRanOnce(*app, runAgain(*app));
    EXPECT_EQ(app->optionsBeforeHooks(),
              (std::vector<std::string>{classPath, "-XX:SharedArchiveFile=" + folder + "\\" + kept, kQuiet[0], kQuiet[1],
                                        kQuiet[2]}));
    EXPECT_EQ(folderNames(productFolder(*app)), std::vector<std::string>{kept});

    // Cut short: mapping it would crash a real VM.
    fs::resize_file(productFolder(*app) / kept, 1000);
    expectRanOnce(*app, runAgain(*app));
    options = app->optionsBeforeHooks();
    ASSERT_EQ(options.size(), 5u) << app->record();
    EXPECT_EQ(options[1].rfind("-XX:ArchiveClassesAtExit=" + folder + "\\" + written[1].str() + ".jsa.", 0), 0u)
        << options[1];
    EXPECT_EQ(folderNames(productFolder(*app)), std::vector<std::string>{kept});
    EXPECT_EQ(fs::file_size(productFolder(*app) / kept), 4096u);

    // A changed jar is another archive; the old one stays among the few kept.
    app->folder().writeFile("app.jar", "PK jar, version 2");
    expectRanOnce(*app, runAgain(*app));
    EXPECT_EQ(folderNames(productFolder(*app)).size(), 2u);
}

// System.exit: the VM writes the archive on its way out, and the launcher
// keeps it in the exit hook, the last moment it has.
TEST_P(ClassDataSharing, ArchiveWrittenOnTheWayOutOfSystemExitIsKept) {
    auto app = application("17.0.2", "Class Data Sharing=auto\r\n", kClassPath, "MainExitCode=3\r\n");

    LaunchResult result = app->run();

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 3u) << result;
    EXPECT_EQ(app->linesAfter("archive written "), std::vector<std::string>{"ok"}) << app->record();
    std::vector<std::string> names = folderNames(productFolder(*app));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(app-[0-9a-f]{16}-0000000000001000\.jsa)"))) << names[0];
}

// 19 on: the VM keeps the archive itself; 13 to 18 as above; older or
// unknown versions, the application's own choice and a folder on the class
// path add nothing and make no folder.
TEST_P(ClassDataSharing, OptionsFollowTheRuntimeVersionAndTheApplicationsOwnChoice) {
    struct Case {
        const char* name;
        const char* version;  // empty: no release file
        std::string lines;
        std::string classPath;
        const char* firstOption;  // the first sharing option, or null for none
    } cases[] = {
        {"21", "21.0.1", "", kClassPath, "-XX:+AutoCreateSharedArchive"},
        {"13", "13.0.2", "", kClassPath, "-XX:ArchiveClassesAtExit="},
        {"11", "11.0.22", "", kClassPath, nullptr},
        {"1.8", "1.8.0_392", "", kClassPath, nullptr},
        {"unknown", "", "", kClassPath, nullptr},
        {"own -Xshare:off", "17.0.2", "Virtual Machine Parameters=-Xshare:off\r\n", kClassPath, nullptr},
        // A VM refuses to dump beside an agent, and ends at once.
        {"a Java agent", "17.0.2", "Virtual Machine Parameters=-javaagent:C:\\agent.jar\r\n", kClassPath, nullptr},
        {"a native agent", "21.0.1", "Virtual Machine Parameters=-agentlib:jdwp=transport=dt_socket\r\n", kClassPath,
         nullptr},
        {"a folder on the class path", "17.0.2", "", "[Class Path]\r\nClass Path=app.jar;classes\r\n", nullptr},
        {"a missing jar", "17.0.2", "", "[Class Path]\r\nClass Path=C:\\gone.jar\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = application(c.version, "Class Data Sharing=auto\r\n" + c.lines, c.classPath);
        app->folder().writeFile("classes/App.class", "class");
        expectRanOnce(*app, app->run());
        std::vector<std::string> options = app->optionsBeforeHooks();
        bool own = !c.lines.empty();
        ASSERT_GE(options.size(), own ? 2u : 1u) << app->record();
        std::vector<std::string> sharing(options.begin() + (own ? 2 : 1), options.end());
        if (c.firstOption == nullptr) {
            EXPECT_TRUE(sharing.empty()) << app->record();
            EXPECT_FALSE(fs::exists(productFolder(*app)));
            continue;
        }
        ASSERT_FALSE(sharing.empty()) << app->record();
        EXPECT_EQ(sharing[0].rfind(c.firstOption, 0), 0u) << sharing[0];
        EXPECT_EQ(std::vector<std::string>(sharing.end() - 3, sharing.end()), kQuiet);
        if (std::string(c.version) == "21.0.1") {
            ASSERT_EQ(sharing.size(), 5u);
            EXPECT_TRUE(std::regex_match(sharing[1], std::regex(R"(-XX:SharedArchiveFile=.*\\Demo 7\\app-[0-9a-f]{16}\.jsa)")))
                << sharing[1];
            EXPECT_TRUE(folderNames(productFolder(*app)).empty()) << "the VM itself writes it";
        }
    }
}

// Without the key, with another value, or turned off by the user's own
// file: today's options, no folder. A folder that cannot be made adds
// nothing and shows nothing.
TEST_P(ClassDataSharing, OffByDefaultAndSilentWhereTheFolderCannotBeMade) {
    struct Case {
        const char* name;
        const char* lines;
        const char* userFile;  // the per-user settings file, or null
        size_t options;
    } cases[] = {
        {"without the key", "", nullptr, 1},
        {"written otherwise", "Class Data Sharing=AUTO\r\n", nullptr, 1},
        {"turned off by the user", "Class Data Sharing=auto\r\nPer-User Parameters=yes\r\n",
         "[Java Runtime Environment]\r\nVirtual Machine Parameters=-Xshare:off\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plain = application("17.0.2", c.lines);
        if (c.userFile != nullptr) {
            fs::create_directories(plain->folder().appData() / "Demo" / "7");
            std::ofstream(plain->folder().appData() / "Demo" / "7" / "launcher.ini", std::ios::binary) << c.userFile;
        }
        expectRanOnce(*plain, plain->run());
        EXPECT_EQ(plain->optionsBeforeHooks().size(), c.options) << plain->record();
        EXPECT_TRUE(folderNames(plain->folder().localAppData()).empty());
    }

    auto blocked = application("17.0.2", "Class Data Sharing=auto\r\n");
    std::ofstream(productFolder(*blocked)) << "a file where the folder would be";
    fs::path traceFile = blocked->folder().path().parent_path() / "trace.txt";
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};
    LaunchResult result = blocked->runWith(options);
    expectRanOnce(*blocked, result);
    EXPECT_EQ(blocked->optionsBeforeHooks().size(), 1u) << blocked->record();
    std::string trace = vendor_keys::fileText(traceFile);
    EXPECT_NE(trace.find("class data sharing: none, cannot write in " + windowsPath(productFolder(*blocked))),
              std::string::npos)
        << trace;
}

// A runtime without its own archive beside the VM library (a jlink image
// made without one) cannot write or map a dynamic archive: nothing is added,
// whatever its version.
TEST_P(ClassDataSharing, RuntimeWithoutItsOwnArchiveGetsNothing) {
    for (const char* version : {"17.0.2", "21.0.1"}) {
        SCOPED_TRACE(version);
        auto app = application(version, "Class Data Sharing=auto\r\n");
        for (const char* vm : {"client", "server"}) fs::remove(app->folder().path() / "jre" / "bin" / vm / "classes.jsa");
        fs::path traceFile = app->folder().path().parent_path() / "trace.txt";
        fs::remove(traceFile);
        LaunchOptions options;
        options.environment = {"LX_TRACE=" + windowsPath(traceFile)};
        expectRanOnce(*app, app->runWith(options));
        EXPECT_EQ(app->optionsBeforeHooks().size(), 1u) << app->record();
        EXPECT_FALSE(fs::exists(productFolder(*app)));
        std::string trace = vendor_keys::fileText(traceFile);
        EXPECT_NE(trace.find("class data sharing: none, the runtime has no classes.jsa"), std::string::npos) << trace;
    }
}

// A VM that cannot dump for a reason the launcher does not know ends the
// process during its creation: that run is lost, but it leaves a marker,
// and the next start with the same inputs adds no options and runs.
TEST_P(ClassDataSharing, VmThatEndsDuringItsCreationWithTheOptionsGetsNoneNextTime) {
    auto app = application("17.0.2", "Class Data Sharing=auto\r\n", kClassPath, "RefusesDump=yes\r\n");
    fs::path traceFile = app->folder().path().parent_path() / "trace.txt";
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};

    LaunchResult refused = app->runWith(options);

    ASSERT_TRUE(refused.exited) << refused;
    EXPECT_EQ(refused.exitCode, 1u) << refused;
    EXPECT_EQ(app->linesAfter("dump refused").size(), 1u) << app->record();
    std::vector<std::string> names = folderNames(productFolder(*app));
    ASSERT_EQ(names.size(), 1u) << "the marker alone, no unfinished write";
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(app-[0-9a-f]{16}\.refused)"))) << names[0];
    std::string trace = vendor_keys::fileText(traceFile);
    EXPECT_NE(trace.find("class data sharing: the VM ended during its creation; the next start with these inputs "
                         "adds no options: " + windowsPath(productFolder(*app) / names[0])),
              std::string::npos)
        << trace;

    LaunchResult next = runAgain(*app, options);

    expectRanOnce(*app, next);
    EXPECT_EQ(app->optionsBeforeHooks().size(), 1u) << app->record();
    EXPECT_NE(vendor_keys::fileText(traceFile).find(
                  "class data sharing: none, a VM ended during its creation with the options before"),
              std::string::npos);
    // Other inputs are another start: a changed jar tries again.
    app->folder().writeFile("app.jar", "PK jar, version 2");
    LaunchResult changed = runAgain(*app);
    EXPECT_EQ(changed.exitCode, 1u) << changed;
    EXPECT_EQ(folderNames(productFolder(*app)).size(), 2u);
}

// A run killed while its VM wrote leaves its unfinished file: a later start
// removes it once its process is gone. A folder where the kept archive's
// name should go is named in the trace as the reason nothing is kept.
TEST_P(ClassDataSharing, LeftoversOfEndedRunsGoAndABlockedNameIsSaid) {
    auto app = application("17.0.2", "Class Data Sharing=auto\r\n");
    fs::path traceFile = app->folder().path().parent_path() / "trace.txt";
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};
    expectRanOnce(*app, app->runWith(options));
    std::vector<std::string> names = folderNames(productFolder(*app));
    ASSERT_EQ(names.size(), 1u);
    const std::string stem = names[0].substr(0, 20);
    // No process has id 4294967292 (ids are multiples of four below it).
    const std::string leftover = stem + ".jsa.4294967292.part";
    std::ofstream(productFolder(*app) / leftover) << "half an archive";
    const std::string otherLeftover = "app-0000000000000001.jsa.4294967288.part";
    std::ofstream(productFolder(*app) / otherLeftover) << "half of another";
    fs::remove(productFolder(*app) / names[0]);
    fs::create_directory(productFolder(*app) / names[0]);
    fs::remove(traceFile);

    expectRanOnce(*app, runAgain(*app, options));
    EXPECT_EQ(folderNames(productFolder(*app)), std::vector<std::string>{names[0]});
    std::string trace = vendor_keys::fileText(traceFile);
    for (const std::string& line :
         {"class data sharing: removes " + leftover + ", left by an ended run",
          "class data sharing: removes " + otherLeftover + ", left by an ended run",
          "class data sharing: cannot keep the archive, a folder has its name: " +
              windowsPath(productFolder(*app) / names[0])})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
    EXPECT_EQ(trace.find("the VM wrote no archive"), std::string::npos) << trace;
}

// Named modules: modular jars, alone or in a folder, are archived, and the
// archive's name changes with them; an exploded module (a folder of
// classes), with which a real VM refuses to start, adds nothing.
TEST_P(ClassDataSharing, ModulePathOfJarsIsArchivedAndAnExplodedModuleIsNot) {
    auto app = application("17.0.2", "Class Data Sharing=auto\r\nMain Module=app\r\n",
                           "[Class Path]\r\nModule Path=mods;lib\\extra.jar\r\n", "Modules=app:com.example.App\r\n");
    app->folder().writeFile("mods/app.jar", "PK app");
    app->folder().writeFile("lib/extra.jar", "PK extra");
    expectRanOnce(*app, app->run());
    std::vector<std::string> options = app->optionsBeforeHooks();
    ASSERT_EQ(options.size(), 7u) << app->record();
    EXPECT_EQ(options[3].rfind("-XX:ArchiveClassesAtExit=", 0), 0u) << options[3];
    std::vector<std::string> kept = folderNames(productFolder(*app));
    ASSERT_EQ(kept.size(), 1u);

    // Another version of a module is another archive.
    app->folder().writeFile("mods/app.jar", "PK app, version 2");
    expectRanOnce(*app, runAgain(*app));
    EXPECT_EQ(folderNames(productFolder(*app)).size(), 2u);

    // A folder of classes on the module path: nothing.
    auto exploded = application("17.0.2", "Class Data Sharing=auto\r\nMain Module=app\r\n",
                                "[Class Path]\r\nModule Path=mods\r\n", "Modules=app:com.example.App\r\n");
    exploded->folder().writeFile("mods/app/module-info.class", "module");
    fs::path traceFile = exploded->folder().path().parent_path() / "trace.txt";
    LaunchOptions traced;
    traced.environment = {"LX_TRACE=" + windowsPath(traceFile)};
    expectRanOnce(*exploded, exploded->runWith(traced));
    EXPECT_EQ(exploded->optionsBeforeHooks().size(), 3u) << exploded->record();
    EXPECT_NE(vendor_keys::fileText(traceFile).find(
                  "class data sharing: none, a module path entry is neither a jar file nor a folder of jar files"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ClassDataSharing, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
