// Programs that end the process from inside the VM. Each runs in a child
// process (death tests), which checks the exit code and what the exit hook
// wrote to the error output.
#include <cstdio>

#include "jvm_test_support.h"
#include "vm/main_class_call.h"
#include "vm/vm_creation.h"
#include "vm/vm_hooks.h"

namespace {

class PrintingListener : public VmEventListener {
public:
    void onVmExit(int exitCode) override {
        std::fprintf(stderr, "exit hook saw %d\n", exitCode);
        std::fflush(stderr);
    }
    void onVmAbort() override {
        std::fprintf(stderr, "abort hook called\n");
        std::fflush(stderr);
    }
};

VmEventListener* printingListener() {
    static PrintingListener listener;
    return &listener;
}

struct ProgramRun {
    const wchar_t* mainClass;
    std::vector<std::wstring> arguments;
    bool useLauncherHelper = false;
    bool failureCheck = false;
    bool answerStop = false;
    bool consoleProgram = false;
};

// Runs the program on a thread of its own as the launcher does; returns
// only when the program did not end the process.
void runProgram(const ProgramRun& run) {
    setVmEventListenerAccessor(&printingListener);
    onVmThread([&] {
        RecordingServices services;
        services.answerStop = run.answerStop;
        StartedVm started = startVm(services);
        if (started.env == nullptr) return;
        JavaVM* vm = started.vm;
        JNIEnv* env = started.env;
        std::wstring mainClass = run.mainClass;
        FindClassFromBootLoaderFunction helper = run.useLauncherHelper ? jvmLibrary().findClassFromBootLoader : nullptr;
        MainClassCall call{mainClass, run.arguments, helper, run.failureCheck, false};
        call.consoleProgram = run.consoleProgram;
        invokeMainClass(vm, env, call, services);
        std::fprintf(stderr, "main returned, %zu report(s)\n", services.reports.size());
    });
}

class ExitHookDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(ExitHookDeathTest, SeesTheCodeOfSystemExit) {
    EXPECT_EXIT(runProgram({L"ExitingMain", {L"42"}}), ::testing::ExitedWithCode(42), "exit hook saw 42\n");
}

TEST_F(ExitHookDeathTest, StopInTheExceptionReportEndsTheProcessWithMinusOne) {
    // -1 reaches the parent as 255: only the low byte of an exit status is kept.
    EXPECT_EXIT(runProgram({L"ThrowingMain", {}, true, true, true}), ::testing::ExitedWithCode(255),
                "exit hook saw -1\n");
}

TEST_F(ExitHookDeathTest, IgnoreInTheExceptionReportKeepsTheProcessRunning) {
    // Control for the case above: the same program goes on after Ignore.
    EXPECT_EXIT(
        {
            runProgram({L"ThrowingMain", {}, true, true, false});
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "main returned, 1 report\\(s\\)");
}

TEST_F(ExitHookDeathTest, RuntimeLauncherHelperEndsTheProcessForAMissingClass) {
    // OpenJDK's checkAndLoadMain does not throw for a class it cannot load:
    // it prints its own error and calls System.exit(1), so the launcher's
    // message 215 is reserved for the direct route.
    EXPECT_EXIT(runProgram({L"com/example/Missing", {}, true}), ::testing::ExitedWithCode(1),
                "Could not find or load main class com.example.Missing(.|\n)*exit hook saw 1\n");
}

TEST_F(ExitHookDeathTest, ConsoleProgramWithFailureCheckPrintsTheTraceAndEndsWithOne) {
    // No report: the stack trace on the error stream, then System.exit(1).
    EXPECT_EXIT(runProgram({L"ThrowingMain", {}, false, true, true, true}), ::testing::ExitedWithCode(1),
                "java.lang.IllegalStateException: main failed on purpose(.|\n)*"
                "at ThrowingMain.main(.|\n)*exit hook saw 1\n");
}
