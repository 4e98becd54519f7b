// Handing a later start's arguments to secondaryMain: both forms, the order
// of answer and call, exceptions, classes without the method, and whether
// the forwarding thread stays attached.
#include <thread>

#include "jvm_test_support.h"
#include "vm/secondary_main_call.h"
#include "vm/vm_creation.h"

namespace {

// What the waiting start was told, and how far the program had got by then.
struct AnswerLog {
    // Both pointers may stay null: the case without a VM builds its log that way, and recordAnswer
    // would then store an answer without touching the VM.
    explicit AnswerLog(JavaVM* vm = nullptr, const char* watchedClass = nullptr) : vm(vm), watchedClass(watchedClass) {}
    JavaVM* vm;
    const char* watchedClass;  // its static "calls" is read at each answer
    // Grows in step with callsAtAnswer: recordAnswer adds one entry to both. The tests compare
    // with a whole vector, so a second answer fails them as much as a wrong one.
    std::vector<jint> answers;
    std::vector<int> callsAtAnswer;
};

void recordAnswer(void* context, jint answer) {
    AnswerLog& log = *static_cast<AnswerLog*>(context);
    log.answers.push_back(answer);
    JNIEnv* env = nullptr;
    // The null test stands first because a log without a watched class may also have no VM to ask.
    // GetEnv fails on a thread that is not attached, and no Java field could be read there.
    if (log.watchedClass == nullptr || log.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2) != JNI_OK) {
        // A counter that starts at 0 and goes up cannot be -2, so the entry is not mistaken for a
        // count that was read.
        log.callsAtAnswer.push_back(-2);
        return;
    }
    // The int form may answer with its exception still pending.
    jthrowable pending = env->ExceptionOccurred();
    // Reading a static field is not allowed while an exception is pending, so it is taken away for
    // the read and thrown again below. Without that second step the code under test would find no
    // exception to print after the answer.
    if (pending != nullptr) env->ExceptionClear();
    log.callsAtAnswer.push_back(staticInt(env, log.watchedClass, "calls"));
    if (pending != nullptr) env->Throw(pending);
}

struct Forwarded {
    bool delivered = false;
    jint attachmentAfter = JNI_OK;  // GetEnv on the forwarding thread afterwards
};

// A forwarding thread of its own, as the launcher starts one per hand-over.
Forwarded forward(JavaVM* vm, const std::wstring& mainClass, const std::vector<std::wstring>& arguments,
                  AnswerLog& log, bool stayAttached = false) {
    Forwarded result;
    // The thread is joined before the return, so its captured references stay valid and the caller
    // reads result and log without a race.
    std::thread([&] {
        result.delivered =
            forwardToSecondaryMain(vm, {mainClass, arguments, stayAttached, &recordAnswer, &log});
        JNIEnv* env = nullptr;
        // Asked before the detach below, so result keeps the state that forwardToSecondaryMain
        // left behind.
        result.attachmentAfter = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2);
        if (result.attachmentAfter == JNI_OK) {
            EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending on the forwarding thread";
            // A native thread has to detach before it ends. This is reached in the stayAttached
            // cases, where the forwarding call leaves the thread attached.
            vm->DetachCurrentThread();
        }
    }).join();
    return result;
}

class SecondaryMainTest : public JvmTest {};

}  // namespace

TEST_F(SecondaryMainTest, VoidFormIsAnsweredZeroBeforeItRunsAndGetsEveryArgument) {
    RecordingServices services;
    JavaVM* vm = startVm(services).vm;
    ASSERT_NE(vm, nullptr);
    // The last text starts with a character above U+FFFF, which Java holds as a surrogate pair; it
    // has to come back as the same wide text.
    const std::vector<std::wstring> arguments{L"file.txt", L"Grüße aus Köln", L"\u65E5\u672C", L"\U0001F600 a b"};
    AnswerLog log{vm, "SecondaryVoidMain"};

    Forwarded result = forward(vm, L"SecondaryVoidMain", arguments, log);

    EXPECT_TRUE(result.delivered);
    EXPECT_EQ(log.answers, std::vector<jint>{0});
    EXPECT_EQ(log.callsAtAnswer, std::vector<int>{0}) << "the answer comes before the call";
    EXPECT_EQ(result.attachmentAfter, JNI_EDETACHED);
    withAttachedThread(vm, [&](JNIEnv* env) {
        EXPECT_EQ(staticInt(env, "SecondaryVoidMain", "calls"), 1);
        EXPECT_EQ(staticStringArray(env, "SecondaryVoidMain", "received"), arguments);
    });
}

TEST_F(SecondaryMainTest, IntFormIsAnsweredWithItsResultAfterItRan) {
    RecordingServices services;
    JavaVM* vm = startVm(services).vm;
    ASSERT_NE(vm, nullptr);
    struct Case {
        std::vector<std::wstring> arguments;
        jint answer;
    };
    // Apart from "seven", the answers fit 100 for each argument plus the length of the first:
    // "abc" and "d" give 200 + 3, the empty text 100 + 0, and four arguments starting with "x" 400
    // + 1.
    const Case cases[] = {{{L"seven"}, 7}, {{L"abc", L"d"}, 203}, {{L""}, 100}, {{L"x", L"y", L"z", L"w"}, 401}};
    int calls = 0;
    for (const Case& c : cases) {
        AnswerLog log{vm, "SecondaryIntMain"};
        Forwarded result = forward(vm, L"SecondaryIntMain", c.arguments, log);
        // All cases share one VM, so the static counter runs on: the second case expects 2 at its
        // answer, not 1.
        ++calls;
        EXPECT_TRUE(result.delivered);
        EXPECT_EQ(log.answers, std::vector<jint>{c.answer});
        EXPECT_EQ(log.callsAtAnswer, std::vector<int>{calls}) << "the answer comes after the call";
        EXPECT_EQ(result.attachmentAfter, JNI_EDETACHED);
        withAttachedThread(vm, [&](JNIEnv* env) {
            EXPECT_EQ(staticStringArray(env, "SecondaryIntMain", "received"), c.arguments);
        });
    }
}

TEST_F(SecondaryMainTest, PackagedMainClassIsFoundByItsSlashedName) {
    RecordingServices services;
    JavaVM* vm = startVm(services).vm;
    ASSERT_NE(vm, nullptr);
    AnswerLog log{vm, "com/example/app/PackagedSecondary"};
    Forwarded result = forward(vm, L"com/example/app/PackagedSecondary", {L"a"}, log);
    EXPECT_TRUE(result.delivered);
    EXPECT_EQ(log.answers, std::vector<jint>{42});
}

TEST_F(SecondaryMainTest, IntFormThatThrowsIsAnsweredWithFailureAndTheExceptionIsPrinted) {
    RecordingServices services;
    JavaVM* vm = startVm(services).vm;
    ASSERT_NE(vm, nullptr);
    AnswerLog log{vm, "SecondaryIntMain"};
    StderrCapture vmOutput;

    Forwarded result = forward(vm, L"SecondaryIntMain", {L"throw", L"x"}, log);

    std::string printed = vmOutput.finish();
    EXPECT_FALSE(result.delivered);
    // The failure value is the sole answer: the waiting start is told, though secondaryMain
    // returned no number.
    EXPECT_EQ(log.answers, std::vector<jint>{kSecondaryMainFailed});
    EXPECT_NE(printed.find("java.lang.IllegalArgumentException: no answer for you"), std::string::npos) << printed;
    EXPECT_EQ(result.attachmentAfter, JNI_EDETACHED);
}

TEST_F(SecondaryMainTest, VoidFormThatThrowsHasAlreadyBeenAnsweredZero) {
    RecordingServices services;
    JavaVM* vm = startVm(services).vm;
    ASSERT_NE(vm, nullptr);
    AnswerLog log{vm, "SecondaryVoidMain"};
    StderrCapture vmOutput;

    Forwarded result = forward(vm, L"SecondaryVoidMain", {L"throw"}, log);

    std::string printed = vmOutput.finish();
    // The answer went out before the exception, so the waiting start has 0 while the return value
    // alone tells of the failure.
    EXPECT_FALSE(result.delivered);
    EXPECT_EQ(log.answers, std::vector<jint>{0});
    EXPECT_NE(printed.find("java.lang.IllegalStateException: secondaryMain refused 1 arguments"), std::string::npos)
        << printed;
}

TEST_F(SecondaryMainTest, WithoutAMethodToCallNothingIsAnsweredAndNothingLeftPending) {
    RecordingServices services;
    JavaVM* vm = startVm(services).vm;
    ASSERT_NE(vm, nullptr);
    struct Case {
        const wchar_t* mainClass;
        const char* countedCalls;  // fixture whose "calls" must stay 0, or null
        const char* printed;       // what the VM is expected to print
    };
    const Case cases[] = {
        {L"ArgumentsMain", nullptr, "java.lang.NoSuchMethodError: secondaryMain"},
        {L"SecondaryWrongSignature", "SecondaryWrongSignature", "java.lang.NoSuchMethodError: secondaryMain"},
        {L"SecondaryInstanceMethod", "SecondaryInstanceMethod",
         "java.lang.NoSuchMethodError: static LSecondaryInstanceMethod;.secondaryMain"},
        {L"NoSuchProgramClass", nullptr, "java.lang.NoClassDefFoundError: NoSuchProgramClass"},
    };
    for (const Case& c : cases) {
        AnswerLog log{vm, nullptr};
        StderrCapture vmOutput;
        Forwarded result = forward(vm, c.mainClass, {L"a"}, log);
        std::string printed = vmOutput.finish();
        EXPECT_FALSE(result.delivered);
        EXPECT_TRUE(log.answers.empty());
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(result.attachmentAfter, JNI_EDETACHED);
        if (c.countedCalls != nullptr)
            withAttachedThread(vm, [&](JNIEnv* env) { EXPECT_EQ(staticInt(env, c.countedCalls, "calls"), 0); });
    }
}

TEST_F(SecondaryMainTest, ThreadStaysAttachedWhenToldSoEvenWhenNothingWasDelivered) {
    RecordingServices services;
    JavaVM* vm = startVm(services).vm;
    ASSERT_NE(vm, nullptr);
    AnswerLog delivered{vm, "SecondaryIntMain"};
    Forwarded kept = forward(vm, L"SecondaryIntMain", {L"seven"}, delivered, true);
    EXPECT_TRUE(kept.delivered);
    EXPECT_EQ(delivered.answers, std::vector<jint>{7});
    EXPECT_EQ(kept.attachmentAfter, JNI_OK);

    AnswerLog nothing{vm, nullptr};
    StderrCapture vmOutput;
    // ArgumentsMain has no secondaryMain, so the call stops at the method lookup; the thread must
    // stay attached on that path too.
    Forwarded keptEmpty = forward(vm, L"ArgumentsMain", {L"a"}, nothing, true);
    vmOutput.finish();
    EXPECT_FALSE(keptEmpty.delivered);
    EXPECT_EQ(keptEmpty.attachmentAfter, JNI_OK);
}

// Runs on the test's own thread, with no VM to attach to. The callback is passed all the same, so
// that an answer sent without a VM would show in the log.
TEST(SecondaryMainWithoutVm, NothingIsDeliveredOrAnswered) {
    AnswerLog log;
    std::vector<std::wstring> arguments{L"a"};
    EXPECT_FALSE(forwardToSecondaryMain(nullptr, {L"SecondaryIntMain", arguments, false, &recordAnswer, &log}));
    EXPECT_TRUE(log.answers.empty());
}
