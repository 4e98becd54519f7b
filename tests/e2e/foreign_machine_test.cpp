// Runtimes of a machine that neither build can load, as an ARM64 runtime on
// Windows on ARM: the launcher reads the VM library's headers and passes
// over it with its reason in the trace, wherever it was found, instead of
// loading it (error 193) or starting the companion for it. The ARM64
// runtime here is the stand-in with the machine field of its VM libraries
// set to 0xAA64: nothing but the headers of a runtime passed over is read.
#include <gtest/gtest.h>

#include <fstream>

#include "vendor_keys.h"

namespace e2e {
namespace {

using namespace vendor_keys;

// The stand-in runtime of the arch in the folder, its VM libraries marked
// as ARM64 images.
void copyArm64Runtime(Arch arch, const fs::path& home) {
    copyStandinRuntime(arch, home);
    for (const char* kind : {"client", "server"}) {
        fs::path library = home / "bin" / kind / "jvm.dll";
        std::fstream image(library, std::ios::in | std::ios::out | std::ios::binary);
        char offset[4];
        image.seekg(0x3C);
        image.read(offset, 4);
        std::uint32_t nt = std::uint8_t(offset[0]) | std::uint8_t(offset[1]) << 8 | std::uint8_t(offset[2]) << 16 |
                           std::uint32_t(std::uint8_t(offset[3])) << 24;
        image.seekp(nt + 4);
        image.write("\x64\xAA", 2);
        ASSERT_TRUE(image.good()) << library;
    }
}

class ForeignMachine : public testing::TestWithParam<Arch> {
protected:
    Arch arch() const { return GetParam(); }
};

TEST_P(ForeignMachine, JrePathToAnArm64RuntimeIsPassedOverForTheOwnFolder) {
    AppFolder app(arch());
    fs::path arm64 = outside(app, "arm64-runtime");
    copyArm64Runtime(arch(), arm64);
    copyStandinRuntime(arch(), app.path() / "jre");
    writeApplication(app, "any", "JRE Path=" + windowsPath(arm64));
    fs::path traceFile = outside(app, "trace.txt");
    LaunchOptions options;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};

    expectRanFrom(runLauncher(app, kArguments, {}, options), app.path() / "jre");

    EXPECT_FALSE(StandinRecord(arm64).exists());
    std::string trace = fileText(traceFile);
    EXPECT_NE(trace.find("candidate JRE Path home " + windowsPath(arm64) + "\\ version unknown: passed over, ARM64 machine type"),
              std::string::npos)
        << trace;
}

TEST_P(ForeignMachine, RegisteredArm64RuntimesAreNoRuntimeForTheLauncherNorForItsCompanion) {
    AppFolder app(arch(), AppFolder::Console{});
    std::string version = versionFor("71208.0.", arch());
    fs::path own = outside(app, "arm64-own-view");
    fs::path other = outside(app, "arm64-other-view");
    copyArm64Runtime(arch(), own);
    copyArm64Runtime(arch(), other);
    // On Windows on ARM the 64-bit view holds x64 and ARM64 runtimes alike.
    RegisteredRuntime ownKey(registryPrefixOf(arch()), ownRegistryView(arch()),
                             "SOFTWARE\\JavaSoft\\JRE\\", version, windowsPath(own));
    RegisteredRuntime otherKey(registryPrefixOf(arch()), otherRegistryView(arch()),
                               "SOFTWARE\\JavaSoft\\JDK\\", version, windowsPath(other));
    ASSERT_EQ(ownKey.error() + otherKey.error(), "");
    // A companion would be started for a runtime of the other build.
    writeApplication(app, version, "[Application]\r\nPair Product=" + windowsPath(app.path() / "companion.exe"));
    fs::path traceFile = outside(app, "trace.txt");
    LaunchOptions options;
    options.capture = true;
    options.environment = {"LX_TRACE=" + windowsPath(traceFile)};

    LaunchResult result = runLauncher(app, kArguments, {}, options);

    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, kFailureExitCode) << result;
    EXPECT_NE(result.standardError.find("JRE"), std::string::npos) << result;
    // No try to start the companion (which is not there).
    EXPECT_EQ(result.standardError.find("Partnerprogramm"), std::string::npos) << result;
    EXPECT_FALSE(StandinRecord(own).exists());
    EXPECT_FALSE(StandinRecord(other).exists());
    std::string trace = fileText(traceFile);
    for (const std::string& key : {"JavaSoft\\JRE\\" + version, "JavaSoft\\JDK\\" + version}) {
        size_t at = trace.find(key);
        ASSERT_NE(at, std::string::npos) << key << "\n" << trace;
        size_t end = trace.find('\n', at);
        EXPECT_NE(trace.substr(at, end - at).find("ARM64 machine type"), std::string::npos) << trace.substr(at, end - at);
    }
    EXPECT_EQ(trace.find("companion "), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ForeignMachine, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
