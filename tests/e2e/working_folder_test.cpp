// "Override WorkingDir": the program works in the launcher's folder, whatever
// folder it was started from. A relative "Output File" shows where that is:
// the stand-in opens it against the working folder, as a real VM would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "single_instance_app.h"
#include "standin_app.h"

namespace e2e {
namespace {

const char kPrinted[] = "Hallo Welt\r\n";

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string settingsWith(const std::string& jrePath, const std::string& outputFile) {
    return "[Java Runtime Environment]\r\nMain Class=com.example.App\r\nJRE Path=" + jrePath +
           "\r\n\r\n[Application]\r\nOverride WorkingDir=Yes\r\nOutput File=" + outputFile +
           "\r\n\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n";
}

// The Wine prefix's drive C:, where a launcher can sit at a drive root.
fs::path driveC() {
    adoptWineSession();
    const char* prefix = std::getenv("WINEPREFIX");
    return prefix != nullptr ? fs::path(prefix) / "drive_c" : fs::path();
}

// Files at the root of drive C:, removed again whatever the test's outcome.
class DriveRootFiles {
public:
    explicit DriveRootFiles(const std::string& stem) : stem_(stem) {}
    ~DriveRootFiles() {
        std::error_code ignored;
        for (const char* suffix : {".exe", ".ini", "-out.txt"}) fs::remove(driveC() / (stem_ + suffix), ignored);
        fs::remove_all(driveC() / (stem_ + "-started-here"), ignored);
    }
    fs::path path(const std::string& suffix) const { return driveC() / (stem_ + suffix); }

private:
    std::string stem_;
};

class WorkingFolder : public testing::TestWithParam<Arch> {};

TEST_P(WorkingFolder, IsTheLaunchersFolderWhenStartedElsewhere) {
    StandinApp app(GetParam(), "", "MainPrint=Hallo Welt\\r\\n\r\n");
    app.folder().writeSettings(settingsWith(app.windowsFolder() + "\\jre", "out.txt"));
    fs::create_directories(app.folder().appData());
    LaunchOptions options;
    options.workingDirectory = windowsPath(app.folder().appData());

    LaunchResult result = runLauncher(app.folder(), {}, {}, options);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_EQ(contentOf(app.folder().path() / "out.txt"), kPrinted) << app.record();
    EXPECT_FALSE(fs::exists(app.folder().appData() / "out.txt"));
}

// "C:" alone would be the drive's current folder, the one started from; the
// root is "C:\".
TEST_P(WorkingFolder, OfALauncherAtADriveRootIsTheRoot) {
    ASSERT_FALSE(driveC().empty()) << "no Wine prefix";
    StandinApp app(GetParam(), "", "MainPrint=Hallo Welt\\r\\n\r\n");
    std::string stem = "wd-root-" + archName(GetParam()) + "-" + app.folder().path().filename().string();
    DriveRootFiles root(stem);
    fs::copy_file(app.folder().exePath(), root.path(".exe"));
    std::ofstream(root.path(".ini"), std::ios::binary) << settingsWith(app.windowsFolder() + "\\jre", stem + "-out.txt");
    fs::create_directories(root.path("-started-here"));
    LaunchOptions options;
    options.workingDirectory = "C:\\" + stem + "-started-here";
    options.commandLine = "\"C:\\" + stem + ".exe\"";

    LaunchResult result = runLauncher(app.folder(), {}, {}, options);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_EQ(contentOf(root.path("-out.txt")), kPrinted) << app.record();
    EXPECT_FALSE(fs::exists(root.path("-started-here") / (stem + "-out.txt")));
}

// A single instance: the first start, made from another folder, works in
// the launcher's folder; a later start, made from yet another folder, hands
// over, and the first instance still works in the launcher's folder when its
// secondaryMain runs (the stand-in records the folder at both points).
TEST_P(WorkingFolder, StaysTheLaunchersFolderAcrossAHandOver) {
    SingleInstanceApp app(GetParam(), "yes",
                          "SecondaryMain=int\r\nSecondaryMainResult=7\r\nRecordWorkingFolder=yes\r\n",
                          "Override WorkingDir=Yes\r\n");
    fs::path firstFrom = app.folder().appData() / "first", laterFrom = app.folder().appData() / "later";
    fs::create_directories(firstFrom);
    fs::create_directories(laterFrom);
    LaunchOptions options;
    options.timeout = 240s;
    options.workingDirectory = windowsPath(firstFrom);
    std::future<LaunchResult> first =
        std::async(std::launch::async, [&app, options] { return runLauncher(app.folder(), {"first"}, {}, options); });
    ASSERT_TRUE(app.waitFor(kMainCall)) << app.record();

    options.workingDirectory = windowsPath(laterFrom);
    LaunchResult later = runLauncher(app.folder(), {"later"}, {}, options);
    app.release();
    LaunchResult firstResult = first.get();

    ASSERT_TRUE(later.exited) << later;
    EXPECT_EQ(later.exitCode, 7u) << later;
    ASSERT_TRUE(firstResult.exited) << firstResult;
    EXPECT_EQ(firstResult.exitCode, 0u) << firstResult;
    std::string own = windowsPath(app.folder().path());
    EXPECT_EQ(StandinRecord(app.folder().path()).linesAfter("workingfolder "), (std::vector<std::string>{own, own}))
        << "at VM creation and at secondaryMain\n" << app.record();
    EXPECT_EQ(callsOf(app, kSecondaryCall).size(), 1u) << app.record();
}

INSTANTIATE_TEST_SUITE_P(BothArchs, WorkingFolder, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
