// Finding the main class and calling main: arguments, both ways of finding
// the class, and the messages when it cannot be run.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "jvm_test_support.h"
#include "vm/main_class_call.h"
#include "vm/vm_creation.h"

namespace {

// Names the launcher helper's entry point was asked for, and what it answered.
std::vector<std::string> helperLookups;
// Counts for the whole process and is not reset by a test, so an expected count of 1 relies on one
// case per process.
int helperAnswers = 0;

// Passes the lookup on to the real entry point, so the route under test behaves as usual. The name
// is recorded before the call and is therefore kept even when nothing is found.
jclass JNICALL recordingFindClassFromBootLoader(JNIEnv* env, const char* name) {
    helperLookups.push_back(name);
    jclass found = jvmLibrary().findClassFromBootLoader(env, name);
    if (found != nullptr) ++helperAnswers;
    return found;
}

// Answers a class of ours whose checkAndLoadMain throws.
jclass JNICALL throwingHelperEntry(JNIEnv* env, const char* name) {
    helperLookups.push_back(name);
    // The requested name is recorded but does not affect the answer.
    return env->FindClass("ThrowingLauncherHelper");
}

class MainClassTest : public JvmTest {};

}  // namespace

TEST_F(MainClassTest, MainReceivesEveryArgumentInOrder) {
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        const std::vector<std::wstring> arguments{
            L"-nosplash", L"file.txt", L"", L"Grüße aus Köln", L"日本語", L"\U0001F600 smile", L"two  spaces",
            L"quote\"inside", L"-nosplash"};
        bool mainHadRunAtSignal = true;
        services.onStarted = [&] {
            mainHadRunAtSignal = !staticStringArray(started.env, "ArgumentsMain", "received").empty();
        };

        EXPECT_EQ(invokeMainClass(started.vm, started.env,
                                    {L"ArgumentsMain", arguments, jvmLibrary().findClassFromBootLoader, true, false},
                                    services), MainOutcome::returned);

        EXPECT_EQ(services.startedSignals, 1);
        EXPECT_FALSE(mainHadRunAtSignal) << "the started signal comes before main";
        EXPECT_TRUE(services.errors.empty());
        EXPECT_TRUE(services.reports.empty());
        EXPECT_EQ(services.splashCloses, 0);
        withAttachedThread(started.vm, [&](JNIEnv* env) {
            EXPECT_EQ(staticStringArray(env, "ArgumentsMain", "received"), arguments);
        });
    });
}

TEST_F(MainClassTest, NoArgumentsGiveAnEmptyArray) {
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> none;
        EXPECT_EQ(invokeMainClass(started.vm, started.env, {L"ArgumentsMain", none, nullptr, false, false}, services),
                  MainOutcome::returned);
        withAttachedThread(started.vm, [](JNIEnv* env) {
            jclass owner = env->FindClass("ArgumentsMain");
            jobject received = env->GetStaticObjectField(owner, env->GetStaticFieldID(owner, "received", "[Ljava/lang/String;"));
            ASSERT_NE(received, nullptr);
            EXPECT_EQ(env->GetArrayLength(static_cast<jarray>(received)), 0);
        });
    });
}

TEST_F(MainClassTest, LauncherHelperRouteLoadsAPackagedClassByItsDottedName) {
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        helperLookups.clear();
        std::vector<std::wstring> none;

        EXPECT_EQ(invokeMainClass(started.vm, started.env,
                                    {L"com/example/app/PackagedMain", none, &recordingFindClassFromBootLoader, false, false},
                                    services), MainOutcome::returned);

        // checkAndLoadMain wants "com.example.app.PackagedMain"; with the
        // slash form the runtime would have ended the process instead.
        EXPECT_EQ(helperLookups, std::vector<std::string>{"sun/launcher/LauncherHelper"});
        EXPECT_EQ(helperAnswers, 1);
        EXPECT_TRUE(services.errors.empty());
        withAttachedThread(started.vm, [](JNIEnv* env) {
            EXPECT_EQ(staticInt(env, "com/example/app/PackagedMain", "runs"), 1);
        });
    });
}

TEST_F(MainClassTest, DirectRouteWithoutTheBootLoaderEntryUsesFindClass) {
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> none;

        EXPECT_EQ(invokeMainClass(started.vm, started.env,
                                    {L"com/example/app/PackagedMain", none, nullptr, false, false}, services),
                                              MainOutcome::returned);

        EXPECT_TRUE(services.errors.empty());
        withAttachedThread(started.vm, [](JNIEnv* env) {
            EXPECT_EQ(staticInt(env, "com/example/app/PackagedMain", "runs"), 1);
        });
    });
}

TEST_F(MainClassTest, ExceptionFromTheHelperRouteIsDescribedBeforeTheDirectRoute) {
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        helperLookups.clear();
        std::vector<std::wstring> arguments{L"via direct route"};
        StderrCapture vmOutput;

        EXPECT_EQ(invokeMainClass(started.vm, started.env,
                                    {L"ArgumentsMain", arguments, &throwingHelperEntry, false, false}, services),
                                              MainOutcome::returned);

        std::string said = vmOutput.finish();
        EXPECT_EQ(helperLookups, std::vector<std::string>{"sun/launcher/LauncherHelper"});
        EXPECT_NE(said.find("java.lang.IllegalStateException: launcher helper refused ArgumentsMain"),
                  std::string::npos);
        EXPECT_TRUE(services.errors.empty());
        withAttachedThread(started.vm, [&](JNIEnv* env) {
            EXPECT_EQ(staticStringArray(env, "ArgumentsMain", "received"), arguments);
        });
    });
}

// A main class that cannot be run: the VM's description of the error on its
// error stream, then the launcher's message where there is one, and no
// started signal.
struct FailedStartCase {
    // Becomes the last part of the test's name, so it must be unique and consist of letters,
    // digits or underscores.
    const char* name;
    const wchar_t* mainClass;
    bool throughHelper;  // found by the launcher helper, else by FindClass
    // Searched for as a part of the output, so the rest of the VM's description may vary.
    const char* vmSays;
    const wchar_t* message;  // null: no message
    // True asks for the check that the thread is detached; false makes no statement about it.
    bool threadLeavesTheVm;
};

// Found by GoogleTest through the argument's type; without it a failure would print the raw bytes
// of the struct.
void PrintTo(const FailedStartCase& c, std::ostream* os) { *os << c.name; }

class FailedStart : public JvmTest, public ::testing::WithParamInterface<FailedStartCase> {};

TEST_P(FailedStart, DescribesTheErrorThenShowsItsMessage) {
    const FailedStartCase c = GetParam();
    onVmThread([c] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> none;
        StderrCapture vmOutput;

        FindClassFromBootLoaderFunction finder = c.throughHelper ? jvmLibrary().findClassFromBootLoader : nullptr;
        EXPECT_EQ(invokeMainClass(started.vm, started.env, {c.mainClass, none, finder, true, false}, services),
                  MainOutcome::failed);

        std::string said = vmOutput.finish();
        EXPECT_NE(said.find(c.vmSays), std::string::npos) << said;
        std::vector<std::wstring> expected;
        if (c.message != nullptr) expected.push_back(c.message);
        EXPECT_EQ(services.errors, expected);
        EXPECT_EQ(services.startedSignals, 0);
        if (c.threadLeavesTheVm) {
            // The thread left the VM: the exception went with it.
            void* env = nullptr;
            EXPECT_EQ(started.vm->GetEnv(&env, JNI_VERSION_1_2), JNI_EDETACHED);
        }
    });
}

// The two BrokenInitMain cases differ only in the route. The helper finds the class, so the later
// failure has no message; FindClass itself fails, so the user is told that the class was not
// found.
INSTANTIATE_TEST_SUITE_P(
    MainClass, FailedStart,
    ::testing::Values(
        FailedStartCase{"MissingClassShowsMessage215", L"com/example/Missing", false,
                        "NoClassDefFoundError: com/example/Missing",
                        L"Konnte die Main class com/example/Missing nicht finden.\n", true},
        FailedStartCase{"ClassWithoutStaticMainShowsMessage216", L"NoMainClass", false, "NoSuchMethodError",
                        L"Keine Main class in der angegebenen Klasse gefunden.\n", true},
        // The launcher helper loads the class without initialising it;
        // looking up main does, and fails with something other than a
        // missing method: no message.
        FailedStartCase{"FailingStaticInitialiserFoundByTheHelperIsOnlyDescribed", L"BrokenInitMain", true,
                        "ExceptionInInitializerError", nullptr, false},
        // FindClass initialises the class it finds, so there the failure
        // comes as the class lookup's.
        FailedStartCase{"FailingStaticInitialiserOnTheDirectRouteIsAClassNotFound", L"BrokenInitMain", false,
                        "ExceptionInInitializerError", L"Konnte die Main class BrokenInitMain nicht finden.\n",
                        false}),
    [](const ::testing::TestParamInfo<FailedStartCase>& info) { return std::string(info.param.name); });

TEST_F(MainClassTest, UncaughtExceptionIgnoredInTheReportLetsTheThreadDetach) {
    onVmThread([] {
        RecordingServices services;
        services.answerStop = false;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> none;
        StderrCapture vmOutput;

        EXPECT_EQ(invokeMainClass(started.vm, started.env, {L"ThrowingMain", none, nullptr, true, false}, services),
                  MainOutcome::threw);

        std::string said = vmOutput.finish();
        EXPECT_EQ(services.splashCloses, 1);
        ASSERT_EQ(services.reports.size(), 1u);
        const std::wstring& trace = services.reports[0];
        EXPECT_EQ(trace.rfind(L"java.lang.IllegalStateException: main failed on purpose", 0), 0u) << trace.c_str();
        EXPECT_NE(trace.find(L"at ThrowingMain.main(ThrowingMain.java"), std::wstring::npos);
        EXPECT_NE(trace.find(L"Caused by: java.lang.NumberFormatException"), std::wstring::npos);
        // The report took the exception: nothing is left for the VM to print.
        EXPECT_EQ(said.find("Exception in thread"), std::string::npos);
        EXPECT_TRUE(services.errors.empty());
    });
}

// Without "Failure Check" the windowed launcher leaves the exception for the
// VM to report as the thread detaches; a console program describes it
// itself, as the java command does. Either way it is printed once, and the
// call says that main threw.
struct UnreportedExceptionCase {
    const char* name;
    bool consoleProgram;
};

class UnreportedException : public MainClassTest, public ::testing::WithParamInterface<UnreportedExceptionCase> {};

TEST_P(UnreportedException, IsPrintedOnceOnTheErrorStream) {
    bool consoleProgram = GetParam().consoleProgram;
    onVmThread([consoleProgram] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> none;
        StderrCapture vmOutput;
        MainClassCall call{L"ThrowingMain", none, nullptr, false, false};
        call.consoleProgram = consoleProgram;

        EXPECT_EQ(invokeMainClass(started.vm, started.env, call, services), MainOutcome::threw);

        std::string said = vmOutput.finish();
        EXPECT_EQ(services.splashCloses, 1);
        EXPECT_TRUE(services.reports.empty());
        EXPECT_NE(said.find("java.lang.IllegalStateException: main failed on purpose"), std::string::npos) << said;
        EXPECT_NE(said.find("Caused by: java.lang.NumberFormatException"), std::string::npos) << said;
        EXPECT_EQ(said.find("main failed on purpose"), said.rfind("main failed on purpose")) << said;
        EXPECT_TRUE(services.errors.empty());
    });
}

INSTANTIATE_TEST_SUITE_P(Launchers, UnreportedException,
                         ::testing::Values(UnreportedExceptionCase{"WindowedLeavesItToTheVm", false},
                                           UnreportedExceptionCase{"ConsoleDescribesIt", true}),
                         [](const ::testing::TestParamInfo<UnreportedExceptionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainClassTest, ConsoleProgramWhoseMainReturnsSaysSo) {
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        std::vector<std::wstring> none;
        MainClassCall call{L"ArgumentsMain", none, nullptr, true, false};
        call.consoleProgram = true;
        EXPECT_EQ(invokeMainClass(started.vm, started.env, call, services), MainOutcome::returned);
        EXPECT_TRUE(services.reports.empty());
    });
}

TEST_F(MainClassTest, FailedStartLeavesTheVmDestroyableFromAnotherThread) {
    // The launcher thread ends after a failed start; the VM is destroyed
    // later on the main thread, and DestroyJavaVM waits for every attached
    // non-daemon thread. A thread that ended still attached would make it
    // wait for ever.
    JavaVM* vm = nullptr;
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        vm = started.vm;
        std::vector<std::wstring> none;
        StderrCapture vmOutput;
        EXPECT_EQ(invokeMainClass(started.vm, started.env, {L"com/example/Missing", none, nullptr, false, false},
                                     services), MainOutcome::failed);
    });
    ASSERT_NE(vm, nullptr);

    std::mutex lock;
    std::condition_variable changed;
    bool destroyed = false;
    std::thread destroyer([&] {
        vm->DestroyJavaVM();
        std::lock_guard<std::mutex> guard(lock);
        destroyed = true;
        changed.notify_all();
    });
    std::unique_lock<std::mutex> guard(lock);
    // Generous: destroying an idle VM takes a fraction of a second.
    if (!changed.wait_for(guard, std::chrono::seconds(30), [&] { return destroyed; })) {
        ADD_FAILURE() << "DestroyJavaVM still waits after 30 s: the failed launcher thread is still attached";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    guard.unlock();
    destroyer.join();
}
