// No runtime anywhere: the user picks one through Browse in dialog 201 (the
// probe selects the folder in the real folder browser and confirms both
// dialogs). The launcher runs it and writes it back as "JRE Path" (into
// the per-user settings file, or for a service into the settings file
// beside the exe, and into the companion's file too), so the next start
// finds it without asking.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "launcher_run.h"
#include "standin_runtime.h"

namespace e2e {
namespace {

const char kDialogCaption[] = "JRE nicht gefunden";
const std::vector<std::string> kArguments = {"eins", "zwei drei"};
// "Product Name" loses the characters a folder name cannot hold.
const char kProductFolder[] = "Acme Tools";
const char kProductCode[] = "2.1";

struct AppKind {
    const char* name;
    bool service;
};

const AppKind kKinds[] = {{"Application", false}, {"Service", true}};

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under the folder, relative to it.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

class JrePathWriteBack : public testing::TestWithParam<std::tuple<Arch, AppKind>> {};

TEST_P(JrePathWriteBack, PickedRuntimeIsWrittenAndFoundNextTime) {
    Arch arch = std::get<0>(GetParam());
    bool service = std::get<1>(GetParam()).service;
    AppFolder app(arch);
    PrefixFolder chosen("Picked Runtime " + app.path().parent_path().filename().string());
    const fs::path& runtime = chosen.path();
    copyStandinRuntime(arch, runtime);
    // The companion is never started (the runtime is of this launcher's own
    // bitness); its settings file receives the folder as well.
    const std::string companion = "companion.exe";
    std::string settings = "[Product Information]\r\nProduct Name=Acme: Tools\r\nProduct Code=2.1\r\n\r\n"
                           "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n"
                           "[Application]\r\nPair Product=" + windowsPath(app.path() / companion) + "\r\n" +
                           (service ? "Application Type=service\r\n" : "") +
                           "\r\n[Class Path]\r\nClass Path=app.jar\r\n";
    app.writeSettings(settings);
    app.writeFile("app.jar", "");

    LaunchResult picked =
        runLauncher(app, kArguments, {"click:202>click:1", "select:" + chosen.windowsPath()});

    ASSERT_EQ(picked.windows.size(), 2u) << picked;
    EXPECT_EQ(picked.windows[0].caption, kDialogCaption) << picked;
    EXPECT_EQ(picked.windows[1].owner, picked.windows[0].handle) << "the browser belongs to the dialog\n" << picked;
    EXPECT_EQ(picked.windows[1].answerError, "") << picked;
    ASSERT_TRUE(picked.exited) << picked;
    EXPECT_EQ(picked.exitCode, 0u) << picked;
    StandinRecord record(runtime);
    std::string library = chosen.windowsPath() + "\\bin\\client\\jvm.dll";
    EXPECT_EQ(record.loadedVmLibraries(), std::vector<std::string>{library}) << record.text();
    EXPECT_EQ(record.mainCalls().size(), 1u) << record.text();

    // The folder as written: always with its final backslash.
    std::string written = "[Java Runtime Environment]\r\nJRE Path=" + chosen.windowsPath() + "\\\r\n";
    fs::path userFolder = app.appData() / kProductFolder / kProductCode;
    if (service) {
        std::string beside = fileText(app.settingsPath());
        EXPECT_NE(beside.find("JRE Path=" + chosen.windowsPath() + "\\\r\n"), std::string::npos) << beside;
        for (const char* kept : {"Main Class=com.example.App", "Application Type=service", "Product Code=2.1"})
            EXPECT_NE(beside.find(kept), std::string::npos) << kept << " is gone:\n" << beside;
        EXPECT_EQ(fileText(app.path() / "companion.ini"), written);
        EXPECT_EQ(filesUnder(app.appData()), std::vector<std::string>{}) << "a service writes no per-user file";
    } else {
        EXPECT_EQ(fileText(app.settingsPath()), settings) << "the settings beside the exe were changed";
        EXPECT_EQ(filesUnder(app.appData()),
                  (std::vector<std::string>{std::string(kProductFolder) + "/" + kProductCode + "/companion.ini",
                                            std::string(kProductFolder) + "/" + kProductCode + "/launcher.ini"}));
        EXPECT_EQ(fileText(userFolder / "launcher.ini"), written);
        EXPECT_EQ(fileText(userFolder / "companion.ini"), written);
        EXPECT_FALSE(fs::exists(app.path() / "companion.ini"));
    }

    LaunchResult next = runLauncher(app, {"wieder"});

    EXPECT_TRUE(next.windows.empty()) << "asked again for a runtime\n" << next;
    ASSERT_TRUE(next.exited) << next;
    EXPECT_EQ(next.exitCode, 0u) << next;
    EXPECT_EQ(record.loadedVmLibraries(), (std::vector<std::string>{library, library})) << record.text();
    EXPECT_EQ(record.mainCalls(), (std::vector<std::vector<std::string>>{kArguments, {"wieder"}}))
        << record.text();
}

// Without a full APPDATA the choice is not kept: nothing is written by the
// current folder, where the per-user file would otherwise have gone.
class JrePathWithoutAppData : public testing::TestWithParam<Arch> {};

TEST_P(JrePathWithoutAppData, PickIsNotWrittenByTheCurrentFolder) {
    Arch arch = GetParam();
    AppFolder app(arch);
    PrefixFolder chosen("Picked Runtime " + app.path().parent_path().filename().string());
    copyStandinRuntime(arch, chosen.path());
    std::string settings = "[Product Information]\r\nProduct Name=Acme: Tools\r\nProduct Code=2.1\r\n\r\n"
                           "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n"
                           "[Class Path]\r\nClass Path=app.jar\r\n";
    app.writeSettings(settings);
    app.writeFile("app.jar", "");
    LaunchOptions options;
    options.environment = {"APPDATA=roaming"};

    LaunchResult picked =
        runLauncher(app, kArguments, {"click:202>click:1", "select:" + chosen.windowsPath()}, options);

    ASSERT_TRUE(picked.exited) << picked;
    EXPECT_EQ(picked.exitCode, 0u) << picked;
    EXPECT_EQ(StandinRecord(chosen.path()).mainCalls().size(), 1u);
    EXPECT_FALSE(fs::exists(app.path() / "roaming")) << "written by the current folder";
    EXPECT_FALSE(fs::exists(app.path().root_path() / kProductFolder)) << "written by the drive's root";
    EXPECT_EQ(fileText(app.settingsPath()), settings);
}

// The probe hands the folder to the browser as text in the launcher's own
// memory. Under qemu-user nothing can write into a 32-bit process (Wine
// writes at the host address, qemu keeps the guest's memory elsewhere), so
// the 32-bit build's browser cannot be driven here; its write-back is the
// same code, and the Windows tests pick its folder through a replaced picker.
INSTANTIATE_TEST_SUITE_P(x64Only, JrePathWriteBack,
                         testing::Combine(testing::Values(Arch::x64), testing::ValuesIn(kKinds)),
                         [](const testing::TestParamInfo<JrePathWriteBack::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(x64Only, JrePathWithoutAppData, testing::Values(Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
