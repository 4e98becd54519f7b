// A service's stop on a real VM: the stop method called on a thread of its
// own while main waits, its failures, and System.exit(0) from another
// thread, which runs the program's shutdown hooks before the VM ends the
// process (a death test).
#include <cstdio>
#include <thread>

#include "jvm_test_support.h"
#include "vm/java_strings.h"
#include "vm/main_class_call.h"
#include "vm/stop_method_call.h"
#include "vm/vm_hooks.h"

namespace {

class StopMethodTest : public JvmTest {};

std::wstring staticString(JNIEnv* env, const char* className, const char* field) {
    jclass found = env->FindClass(className);
    if (found == nullptr) return L"<no class>";
    jfieldID id = env->GetStaticFieldID(found, field, "Ljava/lang/String;");
    if (id == nullptr) return L"<no field>";
    return javaStringText(env, static_cast<jstring>(env->GetStaticObjectField(found, id)));
}

bool attachedHere(JavaVM* vm) {
    void* env = nullptr;
    return vm->GetEnv(&env, JNI_VERSION_1_2) == JNI_OK;
}

// The stop method's result and whether its thread was left attached.
struct StopOutcome {
    bool called = false;
    bool leftAttached = true;
};

StopOutcome stopOnOwnThread(JavaVM* vm, const StopMethodCall& call) {
    StopOutcome outcome;
    std::thread stopper([&] {
        outcome.called = callStopMethod(vm, call);
        outcome.leftAttached = attachedHere(vm);
    });
    stopper.join();
    return outcome;
}

const std::wstring kNoClass;
const std::wstring kServerMain = L"ServerMain";

}  // namespace

TEST_F(StopMethodTest, StopMethodOnAThreadOfItsOwnLetsMainReturn) {
    const std::wstring method = L"stop";
    const std::vector<std::wstring> parameters{L"now", L"Gr\u00FC\u00DFe", L"with space"};
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        StopOutcome outcome;
        std::thread stopper;
        // As the service manager's stop comes: while main runs.
        services.onStarted = [&] {
            stopper = std::thread([&] {
                outcome.called = callStopMethod(started.vm, {kNoClass, method, parameters, nullptr, kServerMain});
                outcome.leftAttached = attachedHere(started.vm);
            });
        };
        EXPECT_EQ(invokeMainClass(started.vm, started.env, {kServerMain, {}, nullptr, false, false}, services),
                  MainOutcome::returned);
        ASSERT_TRUE(stopper.joinable());
        stopper.join();
        EXPECT_TRUE(outcome.called);
        EXPECT_FALSE(outcome.leftAttached);
        withAttachedThread(started.vm, [&](JNIEnv* env) {
            EXPECT_TRUE(staticBoolean(env, "ServerMain", "mainReturned"));
            EXPECT_EQ(staticStringArray(env, "ServerMain", "stopParameters"), parameters);
            EXPECT_EQ(staticString(env, "ServerMain", "stopThread"), L"Service stop");
        });
        // Returns only because the stop's thread has let go of the VM.
        EXPECT_EQ(started.vm->DestroyJavaVM(), JNI_OK);
    });
    EXPECT_TRUE(checkedJniComplaints(takeVmOutput()).empty());
}

TEST_F(StopMethodTest, StopClassOrTheLoadedMainClassIsCalled) {
    const std::wstring control = L"ServerControl";
    const std::wstring halt = L"halt";
    const std::vector<std::wstring> parameters{L"a", L"b"};
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        JNIEnv* env = started.env;
        // Named by "Stop Class".
        StopOutcome named = stopOnOwnThread(started.vm, {control, halt, parameters, nullptr, kServerMain});
        EXPECT_TRUE(named.called);
        EXPECT_FALSE(named.leftAttached);
        EXPECT_EQ(staticStringArray(env, "ServerControl", "received"), parameters);
        // Without one, the main class as it was loaded (a module's main
        // class is known only so), whatever its name says.
        jclass loaded = static_cast<jclass>(env->NewGlobalRef(env->FindClass("ServerControl")));
        const std::vector<std::wstring> none;
        const std::wstring wrongName = L"NoSuchClass";
        StopOutcome main = stopOnOwnThread(started.vm, {kNoClass, halt, none, loaded, wrongName});
        EXPECT_TRUE(main.called);
        EXPECT_TRUE(staticStringArray(env, "ServerControl", "received").empty());
        env->DeleteGlobalRef(loaded);
        started.vm->DestroyJavaVM();
    });
}

TEST_F(StopMethodTest, FailuresAreWrittenToTheErrorOutputAndTheThreadLetsGo) {
    const struct {
        std::wstring className;
        std::wstring method;
        std::vector<std::wstring> parameters;
        const char* written;
    } cases[] = {
        {L"", L"stop", {L"throw"}, "java.lang.IllegalStateException: cannot stop now"},
        {L"NoSuchClass", L"stop", {}, "java.lang.NoClassDefFoundError: NoSuchClass"},
        {L"ServerMain", L"missing", {}, "java.lang.NoSuchMethodError: missing"},
        // A field of that name is no method.
        {L"ServerControl", L"received", {}, "java.lang.NoSuchMethodError: static LServerControl;.received"},
    };
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        takeVmOutput();
        for (const auto& c : cases) {
            StopOutcome outcome = stopOnOwnThread(started.vm, {c.className, c.method, c.parameters, nullptr, kServerMain});
            EXPECT_FALSE(outcome.called) << c.written;
            EXPECT_FALSE(outcome.leftAttached) << c.written;
            EXPECT_NE(takeVmOutput().find(c.written), std::string::npos) << c.written;
        }
        started.vm->DestroyJavaVM();
    });
}

namespace {

void printVmEnd(const VmEnd& end) {
    std::fprintf(stderr, "VM end: exit %d\n", end.exitCode);
    std::fflush(stderr);
}

// main waits for a stop; the stop is System.exit(0) from another thread.
void runServerStoppedThroughExit() {
    setVmEndObserver(&printVmEnd);
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        if (started.env == nullptr) return;
        std::thread stopper;
        services.onStarted = [&] { stopper = std::thread([&] { exitThroughVm(started.vm, 0); }); };
        invokeMainClass(started.vm, started.env, {kServerMain, {}, nullptr, false, false}, services);
        std::fprintf(stderr, "main returned\n");
    });
}

class StopThroughExitDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(StopThroughExitDeathTest, SystemExitFromAnotherThreadRunsTheShutdownHooksThenEndsWithZero) {
    // The hooks run before the VM's end is told: the service reports its
    // stop from there, after the program has closed down.
    EXPECT_EXIT(runServerStoppedThroughExit(), ::testing::ExitedWithCode(0), "shutdown hook ran\n.*VM end: exit 0\n");
}
