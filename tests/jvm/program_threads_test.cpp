// What happens to the Java program's own threads after main returns: the
// wait used for IBM runtimes, and DestroyJavaVM.
#include "jvm_test_support.h"
#include "vm/main_class_call.h"
#include "vm/program_threads.h"
#include "vm/vm_creation.h"

namespace {

namespace fs = std::filesystem;

// Each case starts a VM on a thread of its own and runs ThreadsMain through invokeMainClass,
// passing the worker's sleep in milliseconds and a marker file that shows the worker got to its
// end. The last flag of the call decides who waits for that worker: with true invokeMainClass
// does, with false it returns at once and the wait is left to DestroyJavaVM. Later checks attach
// the thread anew instead of using started.env again.
class ProgramThreadsTest : public JvmTest {};

}  // namespace

TEST_F(ProgramThreadsTest, WaitEndsOnceTheProgramsNonDaemonThreadsHaveEnded) {
    TemporaryFolder folder;
    fs::path marker = folder.path() / "worker-done";
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        // Nothing but the VM's own daemon threads yet.
        EXPECT_FALSE(programThreadsRunning(started.env));
        // The 400 ms keep the worker busy well after main has returned, so a call that did not
        // wait would come back before the marker exists.
        std::vector<std::wstring> arguments{L"400", marker.wstring()};

        // The daemon thread that ThreadsMain leaves sleeping does not hold the wait.
        EXPECT_EQ(invokeMainClass(started.vm, started.env, {L"ThreadsMain", arguments, nullptr, false, true}, services),
                  MainOutcome::returned);

        EXPECT_TRUE(fs::exists(marker)) << "returned before the program's worker thread ended";
        withAttachedThread(started.vm, [](JNIEnv* env) {
            EXPECT_TRUE(staticBoolean(env, "ThreadsMain", "workerFinished"));
            // False even though the calling thread is attached here: the check does not count its
            // own caller.
            EXPECT_FALSE(programThreadsRunning(env));
        });
        started.vm->DestroyJavaVM();
    });
}

TEST_F(ProgramThreadsTest, WaitSeesTheWorkerWhileItRuns) {
    TemporaryFolder folder;
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        // A worker that sleeps far longer than this test looks at it.
        std::vector<std::wstring> arguments{L"600000", (folder.path() / "never").wstring()};
        // With the last flag true this call would block for the worker's whole sleep.
        EXPECT_EQ(invokeMainClass(started.vm, started.env, {L"ThreadsMain", arguments, nullptr, false, false}, services),
                  MainOutcome::returned);
        withAttachedThread(started.vm, [](JNIEnv* env) { EXPECT_TRUE(programThreadsRunning(env)); });
        // The process ends without destroying the VM, which would wait ten minutes.
    });
}

TEST_F(ProgramThreadsTest, ExceptionPendingAfterMainIsStillReportedByTheVmAfterTheWait) {
    TemporaryFolder folder;
    fs::path marker = folder.path() / "worker-done";
    StderrCapture vmOutput;
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        // A failed ASSERT leaves only this lambda; the test body still goes on to finish the
        // capture.
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> arguments{L"200", marker.wstring(), L"throw"};

        EXPECT_EQ(invokeMainClass(started.vm, started.env, {L"ThreadsMain", arguments, nullptr, false, true}, services),
                  MainOutcome::threw);

        // The pending exception must not cut the wait short.
        EXPECT_TRUE(fs::exists(marker));
        EXPECT_EQ(services.splashCloses, 1);
    });
    // Read only after the VM thread has ended, so that what the VM prints while that thread
    // detaches is included.
    std::string said = vmOutput.finish();
    EXPECT_NE(said.find("java.lang.IllegalStateException: thrown after starting threads"), std::string::npos);
}

TEST_F(ProgramThreadsTest, DestroyJavaVmWaitsForANonDaemonThread) {
    TemporaryFolder folder;
    fs::path marker = folder.path() / "worker-done";
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> arguments{L"400", marker.wstring()};
        EXPECT_EQ(invokeMainClass(started.vm, started.env, {L"ThreadsMain", arguments, nullptr, false, false}, services),
                  MainOutcome::returned);

        EXPECT_EQ(started.vm->DestroyJavaVM(), JNI_OK);

        // Comparing the text, not just the file's existence, shows that the worker had finished
        // writing.
        EXPECT_EQ(readFile(marker), "worker done");
    });
}
