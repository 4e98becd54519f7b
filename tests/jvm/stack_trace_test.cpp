// The text of a throwable's stack trace, as the exception report shows it.
#include "jvm_test_support.h"
#include "vm/stack_trace_text.h"
#include "vm/vm_creation.h"

namespace {

class StackTraceTest : public JvmTest {};

// Calls a static fixture method that answers a throwable.
jthrowable fixtureThrowable(JNIEnv* env, const char* method) {
    jclass fixtures = env->FindClass("TraceFixtures");
    EXPECT_NE(fixtures, nullptr);
    // EXPECT does not stop the function, and ASSERT cannot be used where a value is returned, so
    // the null class is turned away by hand.
    if (fixtures == nullptr) return nullptr;
    jmethodID make = env->GetStaticMethodID(fixtures, method, "()Ljava/lang/Throwable;");
    auto made = static_cast<jthrowable>(env->CallStaticObjectMethod(fixtures, make));
    // The fixture has to return its throwable, not throw it: a pending exception would break the
    // JNI calls that follow.
    EXPECT_FALSE(env->ExceptionCheck()) << method;
    return made;
}

// Gives work a VM of its own. An ASSERT that fails inside work leaves just that lambda, so the VM
// is still destroyed afterwards.
void withVm(const std::function<void(JNIEnv*)>& work) {
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        work(started.env);
        started.vm->DestroyJavaVM();
    });
}

}  // namespace

TEST_F(StackTraceTest, HoldsTheWholeTraceWithItsCause) {
    withVm([](JNIEnv* env) {
        jthrowable thrown = fixtureThrowable(env, "nested");
        ASSERT_NE(thrown, nullptr);

        std::wstring text = stackTraceText(env, thrown);

        // rfind from position 0 can match at the start alone, so this checks the beginning of the
        // text.
        EXPECT_EQ(text.rfind(L"java.lang.IllegalStateException: outer failure\n", 0), 0u) << text.c_str();
        // The texts stop at the colon, which leaves the line number in the fixture's source open.
        EXPECT_NE(text.find(L"\tat TraceFixtures.level1(TraceFixtures.java:"), std::wstring::npos);
        EXPECT_NE(text.find(L"\tat TraceFixtures.nested(TraceFixtures.java:"), std::wstring::npos);
        EXPECT_NE(text.find(L"Caused by: java.lang.IllegalArgumentException: inner cause\n"), std::wstring::npos);
        EXPECT_NE(text.find(L"\tat TraceFixtures.level2(TraceFixtures.java:"), std::wstring::npos);
        EXPECT_EQ(text.back(), L'\n');
        EXPECT_FALSE(env->ExceptionCheck());
    });
}

TEST_F(StackTraceTest, PrinterThatThrowsKeepsWhatWasWrittenAndDescribesTheFailure) {
    StderrCapture vmOutput;
    withVm([](JNIEnv* env) {
        jthrowable thrown = fixtureThrowable(env, "brokenPrinter");
        ASSERT_NE(thrown, nullptr);

        EXPECT_EQ(stackTraceText(env, thrown), L"first line before the failure\n");
        EXPECT_FALSE(env->ExceptionCheck());
    });
    // The printer's own exception goes to stderr, not into the returned text.
    EXPECT_NE(vmOutput.finish().find("java.lang.UnsupportedOperationException: printer broke"), std::string::npos);
}
