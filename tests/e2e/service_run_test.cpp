// A service-type launcher under Wine's service manager: it starts with the
// start parameters, runs while main runs, stops through System.exit(0), a
// stop method or the stop timeout, and reports every failure as the
// service's own error code, without a window. Started from a console, the
// same application runs as any other.
#include <gtest/gtest.h>

#include <thread>

#include "service_app.h"
#include "standin_runtime.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Stops the service, which must end cleanly (STOPPED, exit code 0); what
// the runtime recorded.
std::vector<std::string> stopCleanly(const ServiceApp& service) {
    ServiceState stopped = service.stop();
    EXPECT_EQ(stopped.state, kStopped) << stopped.text;
    EXPECT_EQ(stopped.win32ExitCode, 0u) << stopped.text;
    return service.record();
}

class ServiceRun : public testing::TestWithParam<std::tuple<Arch, Image>> {
protected:
    Arch arch() const { return std::get<0>(GetParam()); }
    Image image() const { return std::get<1>(GetParam()); }
};

TEST_P(ServiceRun, RunsWithTheStartParametersAndStopsThroughSystemExit) {
    // The file never appears: only the stop ends the program.
    ServiceApp service(arch(), image(), "LxExitStop", "", "");
    writeStandinConfig(service.app().folder().path(), waitsForEnd(service.app().windowsFolder()));
    service.install();
    ServiceState running = service.startAndAwait(kRunning, {"eins", "zwei"});
    ASSERT_EQ(running.state, kRunning) << running.text;
    std::vector<std::vector<std::string>> calls = service.awaitMainCall();
    ASSERT_EQ(calls.size(), 1u) << service.app().record();
    EXPECT_EQ(calls[0], (std::vector<std::string>{"eins", "zwei"}));

    std::vector<std::string> record = stopCleanly(service);
    EXPECT_TRUE(holds(record, "exit 0")) << joined(record);
    EXPECT_TRUE(holds(record, "hook exit 0")) << joined(record);
    EXPECT_FALSE(holds(record, "return com/example/App.main")) << joined(record);
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
    // Nothing went wrong, so nothing was written down.
    EXPECT_EQ(service.errorFileText(), "");
}

TEST_P(ServiceRun, TheSettingsFileCanBeEditedWhileTheServiceRuns) {
    ServiceApp service(arch(), image(), "LxEditable", "", "");
    writeStandinConfig(service.app().folder().path(), waitsForEnd(service.app().windowsFolder()));
    service.install();
    ASSERT_TRUE(service.startUntilMainRuns());
    // A Windows program's write, which the file's sharing applies to.
    fs::path settings = service.app().folder().settingsPath();
    ProcessResult edited =
        runProcess(withWine(arch(), {"cmd", "/c", "echo ; edited>>" + windowsPath(settings)}), 60s);
    EXPECT_EQ(edited.exitStatus, 0) << edited.output;
    EXPECT_NE(service.app().folder().readFile(settings.filename().string()).find("; edited"), std::string::npos);
    EXPECT_EQ(service.stop().state, kStopped);
}

TEST_P(ServiceRun, StopMethodOnAThreadOfItsOwnEndsMainAndTheVm) {
    ServiceApp service(arch(), image(), "LxStopMethod",
                       "Stop Class=com.example.Control\r\nStop Method=shutdown\r\nStop Parameters=now \"in a while\"\r\n",
                       "");
    writeStandinConfig(service.app().folder().path(),
                       waitsForEnd(service.app().windowsFolder()) + "StopMethod=shutdown\r\n");
    service.install();
    ASSERT_TRUE(service.startUntilMainRuns());
    std::vector<std::string> record = stopCleanly(service);
    std::string text = joined(record);
    EXPECT_NE(text.find("attach args=set result=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("call CallStaticVoidMethodV com/example/Control.shutdown([Ljava/lang/String;)V\n"
                        "param[0]=String[2]\narg[0]=now\narg[1]=in a while\n"),
              std::string::npos)
        << text;
    // main returned by itself and the VM ended with it: no System.exit.
    EXPECT_TRUE(holds(record, "return com/example/App.main")) << text;
    EXPECT_EQ(service.app().standinRecord().destroyCalls().size(), 1u) << text;
    EXPECT_FALSE(holds(record, "exit 0")) << text;
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
}

TEST_P(ServiceRun, AStopMethodThatThrowsIsWrittenDownAndTheStopGoesOnThroughSystemExit) {
    ServiceApp service(arch(), image(), "LxStopThrows", "Stop Method=shutdown\r\n", "");
    writeStandinConfig(service.app().folder().path(), waitsForEnd(service.app().windowsFolder()) +
                                                          "StopMethod=shutdown\r\n"
                                                          "StopMethodThrows=java.lang.IllegalStateException\r\n");
    service.install();
    ASSERT_TRUE(service.startUntilMainRuns());
    std::vector<std::string> record = stopCleanly(service);
    EXPECT_TRUE(holds(record, "exceptiondescribe java/lang/IllegalStateException")) << joined(record);
    EXPECT_TRUE(holds(record, "exit 0")) << joined(record);
    // The VM's error output is the error file: the trace is there.
    EXPECT_NE(service.errorFileText().find("java.lang.IllegalStateException"), std::string::npos)
        << service.errorFileText();
}

TEST_P(ServiceRun, AStopMethodThatNeverReturnsIsCutOffAfterTheStopTimeout) {
    ServiceApp service(arch(), image(), "LxStopHangs", "Stop Method=shutdown\r\nStop Timeout=2\r\n", "");
    writeStandinConfig(service.app().folder().path(), waitsForEnd(service.app().windowsFolder()) +
                                                          "StopMethod=shutdown\r\nStopMethodBlocks=yes\r\n");
    service.install();
    ASSERT_TRUE(service.startUntilMainRuns());
    auto began = std::chrono::steady_clock::now();
    ServiceState stopped = service.stop();
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(stopped.state, kStopped) << stopped.text;
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 1460u) << stopped.text;  // ERROR_TIMEOUT's number
    // Not before its time: the stop method had two seconds.
    EXPECT_GE(took, 2s);
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
    EXPECT_NE(service.errorFileText().find("Der Dienst " + service.name() +
                                           " hat nicht innerhalb von 2 Sekunden geendet und wurde beendet."),
              std::string::npos)
        << service.errorFileText();
}

// The checkpoints seen while the service is in a pending state, until it leaves it.
std::vector<std::uint32_t> pendingCheckPoints(const ServiceApp& service, int pending) {
    std::vector<std::uint32_t> seen;
    auto end = std::chrono::steady_clock::now() + 60s;
    for (ServiceState state = queryService(service.name(), service.prefix());
         state.state == pending && std::chrono::steady_clock::now() < end;
         state = queryService(service.name(), service.prefix())) {
        EXPECT_GT(state.waitHint, 1000u) << state.text;  // longer than a checkpoint's second
        if (seen.empty() || seen.back() != state.checkPoint) seen.push_back(state.checkPoint);
        std::this_thread::sleep_for(100ms);
    }
    return seen;
}

bool risesEachTime(const std::vector<std::uint32_t>& checkPoints) {
    if (checkPoints.size() < 2) return false;
    for (size_t i = 1; i < checkPoints.size(); ++i)
        if (checkPoints[i] <= checkPoints[i - 1]) return false;
    return true;
}

std::string listed(const std::vector<std::uint32_t>& numbers) {
    std::string text;
    for (std::uint32_t n : numbers) text += std::to_string(n) + " ";
    return text;
}

TEST_P(ServiceRun, PendingStatesRaiseTheirCheckpointEverySecond) {
    // A VM that takes four seconds to create, and a stop that takes its
    // whole timeout of four seconds.
    ServiceApp service(arch(), image(), "LxCheckPoints", "Stop Method=shutdown\r\nStop Timeout=4\r\n", "");
    writeStandinConfig(service.app().folder().path(),
                       waitsForEnd(service.app().windowsFolder()) +
                           "CreateDelayMillis=4000\r\nStopMethod=shutdown\r\nStopMethodBlocks=yes\r\n");
    service.install();
    runSc({"start", service.name()}, service.prefix());
    std::vector<std::uint32_t> starting = pendingCheckPoints(service, kStartPending);
    EXPECT_TRUE(risesEachTime(starting)) << listed(starting);
    ServiceState running = queryService(service.name(), service.prefix());
    ASSERT_EQ(running.state, kRunning) << running.text << service.app().record();
    EXPECT_EQ(running.checkPoint, 0u) << running.text;
    service.awaitMainCall();
    runSc({"stop", service.name()}, service.prefix());
    std::vector<std::uint32_t> stopping = pendingCheckPoints(service, kStopPending);
    EXPECT_TRUE(risesEachTime(stopping)) << listed(stopping);
    EXPECT_EQ(awaitState(service.name(), kStopped, 90s, service.prefix()).serviceExitCode, 1460u);
}

TEST_P(ServiceRun, SystemExitCodeBecomesTheServicesOwnErrorCode) {
    ServiceApp service(arch(), image(), "LxExit3", "", "MainRunMillis=1500\r\nMainExitCode=3\r\n");
    service.install();
    ServiceState stopped = service.startAndAwait(kStopped);
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 3u) << stopped.text;
    EXPECT_TRUE(holds(service.record(), "hook exit 3"));
}

TEST_P(ServiceRun, MainThatReturnsStopsCleanlyAndOneThatThrowsAsFailed) {
    {
        ServiceApp service(arch(), image(), "LxReturns", "", "MainRunMillis=1500\r\n");
        service.install();
        ServiceState stopped = service.startAndAwait(kStopped);
        EXPECT_EQ(stopped.win32ExitCode, 0u) << stopped.text;
        EXPECT_TRUE(holds(service.record(), "return com/example/App.main"));
    }
    {
        // With Failure Check the windowed launcher would ask in dialog 231:
        // a service writes the trace down instead and stops as failed.
        ServiceApp service(arch(), image(), "LxThrows", "",
                           "MainRunMillis=1500\r\nMainThrows=java.lang.IllegalStateException\r\n"
                           "MainThrowsMessage=Kaputt\r\n",
                           "Failure Check=Yes\r\n");
        service.install();
        ServiceState stopped = service.startAndAwait(kStopped);
        EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
        EXPECT_EQ(stopped.serviceExitCode, 1u) << stopped.text;
        EXPECT_NE(service.errorFileText().find("java.lang.IllegalStateException: Kaputt"), std::string::npos)
            << service.errorFileText();
        EXPECT_TRUE(processesEnd(service.app().folder().path()));
    }
}

TEST_P(ServiceRun, NoRuntimeIsWrittenDownAndStopsWithAnError) {
    // Nothing beside it and no version anywhere that fits.
    ServiceApp service(arch(), image(), "LxNoRuntime", "", "", "", "Minimum Version=77.7\r\n");
    fs::remove_all(service.app().folder().path() / "jre");
    service.install();
    ServiceState stopped = service.startAndAwait(kStopped);
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 0xFFFFFFFFu) << stopped.text;  // the launcher's -1
    // No dialog waits for anybody: the process is gone.
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
    std::string written = service.errorFileText();
    EXPECT_NE(written.find("minimum Version 77.7"), std::string::npos) << written;
    EXPECT_NE(written.find("https://"), std::string::npos) << written;
}

TEST_P(ServiceRun, APairedApplicationStartsNoCompanionAndSaysWhy) {
    // "JRE Path" names a runtime of the other build: the process would start
    // the companion, which the service manager would not watch.
    Arch other = arch() == Arch::x86 ? Arch::x64 : Arch::x86;
    std::string companion = "C:\\nowhere\\companion.exe";
    ServiceApp service(arch(), image(), "LxPaired", "", "", "Pair Product=" + companion + "\r\n",
                       "JRE Path={folder}\\other-bits\r\n");
    fs::path runtime = service.app().folder().path() / "other-bits";
    copyStandinRuntime(other, runtime);
    service.install();
    ServiceState stopped = service.startAndAwait(kStopped);
    EXPECT_EQ(stopped.win32ExitCode, kServiceSpecificError) << stopped.text;
    EXPECT_EQ(stopped.serviceExitCode, 0xFFFFFFFFu) << stopped.text;
    EXPECT_NE(service.errorFileText().find("Ein Dienst startet kein Partnerprogramm: installieren Sie " + companion +
                                           " als Dienst."),
              std::string::npos)
        << service.errorFileText();
    EXPECT_FALSE(StandinRecord(runtime).exists());
    EXPECT_TRUE(processesEnd(service.app().folder().path()));
}

INSTANTIATE_TEST_SUITE_P(BothArchsBothImages, ServiceRun,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64),
                                          testing::Values(Image::windowed, Image::console)),
                         archAndImageName);
// The images differ in their subsystem alone, which the x86 and x64 runs
// cover: the arm64 build's service is its windowed image.
INSTANTIATE_TEST_SUITE_P(Arm64Windowed, ServiceRun,
                         testing::Combine(testing::Values(Arch::arm64), testing::Values(Image::windowed)),
                         archAndImageName);

// --- not started by the service manager ---------------------------------------

class ServiceTypeProgram : public testing::TestWithParam<Arch> {};

TEST_P(ServiceTypeProgram, StartedFromAConsoleRunsAsBefore) {
    StandinApp app(GetParam(), AppFolder::Console{},
                   "[Application]\r\nApplication Type=service\r\n[Java Runtime Environment]\r\n"
                   "Main Class=com.example.App\r\n",
                   "MainExitCode=5\r\n");
    LaunchOptions options;
    options.capture = true;
    LaunchResult result = app.runWith(options, {"eins"});
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 5u) << result;
    EXPECT_EQ(app.mainCalls(), (std::vector<std::vector<std::string>>{{"eins"}}));
    // Only a service-type application knows the install words; this one's
    // main gets any other word as it stands.
    StandinApp plain(GetParam(), AppFolder::Console{}, "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n");
    LaunchResult passed = plain.runWith(options, {"--install-service"});
    EXPECT_EQ(passed.exitCode, 0u) << passed;
    EXPECT_EQ(plain.mainCalls(), (std::vector<std::vector<std::string>>{{"--install-service"}}));
}

INSTANTIATE_TEST_SUITE_P(BothArchs, ServiceTypeProgram, testing::Values(Arch::x86, Arch::x64),
                         [](const testing::TestParamInfo<Arch>& info) { return archName(info.param); });

}  // namespace
}  // namespace e2e
