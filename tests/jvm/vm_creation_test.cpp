// Creating the VM: the argument block, the messages for refused creations,
// and the runtime's default stack size.
#include <cstring>

#include "jvm_test_support.h"
#include "vm/default_stack_size.h"
#include "vm/java_strings.h"
#include "vm/vm_creation.h"
#include "vm/vm_hooks.h"

namespace {

// A creation function that keeps what it was given and answers a set result.
struct SeenCreation {
    jint result = JNI_OK;
    jint version = 0;
    // Starts as the opposite of the value the test expects, so a block that was not read cannot
    // pass.
    jboolean ignoreUnrecognized = JNI_TRUE;
    // Kept as copies, because the argument block belongs to the caller and may be gone when the
    // test looks.
    std::vector<std::string> optionTexts;
    std::vector<void*> extraInfos;
} seen;

// The JNI signature has no room for a context, so the function reports through the global seen,
// which also tells it what to answer.
jint JNICALL recordingCreate(JavaVM** vm, void** env, void* argsBlock) {
    auto* args = static_cast<JavaVMInitArgs*>(argsBlock);
    seen.version = args->version;
    seen.ignoreUnrecognized = args->ignoreUnrecognized;
    for (jint i = 0; i < args->nOptions; ++i) {
        seen.optionTexts.push_back(args->options[i].optionString);
        seen.extraInfos.push_back(args->options[i].extraInfo);
    }
    // What a failing runtime may leave behind must not be taken for a VM.
    *vm = reinterpret_cast<JavaVM*>(0x1234);
    *env = reinterpret_cast<void*>(0x5678);
    return seen.result;
}

struct RefusedCreation {
    jint result;
    const wchar_t* reason;
};

// GoogleTest calls this to print a parameter; the number identifies the case without putting wide
// text on a narrow stream.
void PrintTo(const RefusedCreation& c, std::ostream* out) { *out << "result " << c.result; }

class RefusedCreationTest : public ::testing::TestWithParam<RefusedCreation> {};

std::string resultName(const ::testing::TestParamInfo<RefusedCreation>& info) {
    jint result = info.param.result;
    // Test names may not hold a minus sign, so the sign becomes a word: -4 gives Minus4 and 1
    // gives Plus1.
    return (result < 0 ? "Minus" : "Plus") + std::to_string(result < 0 ? -result : result);
}

}  // namespace

TEST_P(RefusedCreationTest, ShowsMessage203WithTheReasonOfTheResult) {
    // seen outlives a case and its vectors grow with push_back; without the reset the options of
    // earlier cases would still be in them.
    seen = SeenCreation();
    seen.result = GetParam().result;
    VmOptionList options;
    options.add("-Dfirst=1");
    options.add("-Xmx32m");
    RecordingServices services;
    VmCreation creation;
    creation.createJavaVm = &recordingCreate;
    creation.options = &options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;

    EXPECT_FALSE(createVm(creation, &vm, &env, services));

    // recordingCreate has written 0x1234 and 0x5678 through its pointers, so null here shows that
    // createVm did not pass them on.
    EXPECT_EQ(vm, nullptr);
    EXPECT_EQ(env, nullptr);
    ASSERT_EQ(services.errors.size(), 1u);
    // For -1 the second line reads "Reason: unbekannt."; for -7 and 1, which have no text, the
    // full stop follows the space directly.
    EXPECT_EQ(services.errors[0],
              std::wstring(L"JNI Fehler: konnte die Java VM nicht erzeugen\nReason: ") + GetParam().reason + L".\n");
    // The block the runtime saw: the options in order, then the two hooks.
    EXPECT_EQ(seen.version, JNI_VERSION_1_2);
    EXPECT_EQ(seen.ignoreUnrecognized, JNI_FALSE);
    // The hooks travel as options whose extraInfo is the function's address, while ordinary
    // options have null there. Texts and pointers are compared by position, so abort must go with
    // vmAbortHook and exit with vmExitHook.
    EXPECT_EQ(seen.optionTexts, (std::vector<std::string>{"-Dfirst=1", "-Xmx32m", "abort", "exit"}));
    EXPECT_EQ(seen.extraInfos,
              (std::vector<void*>{nullptr, nullptr, reinterpret_cast<void*>(&vmAbortHook),
                                  reinterpret_cast<void*>(&vmExitHook)}));
}

// -1 to -6 are the error codes JNI defines; -7 and 1 lie outside on either side and check the
// result without a known reason.
INSTANTIATE_TEST_SUITE_P(Results, RefusedCreationTest,
                         ::testing::Values(RefusedCreation{-1, L"unbekannt"},
                                           RefusedCreation{-2, L"Thread von der VM getrennt"},
                                           RefusedCreation{-3, L"JNI Versionsfehler"},
                                           RefusedCreation{-4, L"nicht genügend Arbeitsspeicher"},
                                           RefusedCreation{-5, L"VM bereits erzeugt"},
                                           RefusedCreation{-6, L"ungültige Argumente"},
                                           RefusedCreation{-7, L""}, RefusedCreation{1, L""}),
                         resultName);

TEST(DefaultThreadStackSize, IsWhatTheRuntimeReportsInTheJni11Block) {
    // HotSpot's default ThreadStackSize on linux-x64 is 1 MiB.
    EXPECT_EQ(queryDefaultThreadStackSize(jvmLibrary().getDefaultJavaVmInitArgs), 1024u * 1024u);
}

class VmCreationTest : public JvmTest {};

TEST_F(VmCreationTest, RealVmAcceptsTheOptionBlockWithBothHooks) {
    onVmThread([] {
        RecordingServices services;
        // The property's value has a space in it, which must not split the option.
        StartedVm started = startVm(services, {"-Dlauncher.test.value=green 42", "-Xss512k"});
        JavaVM* vm = started.vm;
        JNIEnv* env = started.env;
        ASSERT_NE(vm, nullptr);
        ASSERT_NE(env, nullptr);
        EXPECT_TRUE(services.errors.empty());

        // The option reached the VM as a system property.
        jclass system = env->FindClass("java/lang/System");
        jmethodID getProperty = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
        auto value = static_cast<jstring>(
            env->CallStaticObjectMethod(system, getProperty, newJavaString(env, L"launcher.test.value")));
        // Checked before value is read: after an exception the result of the call is not usable.
        ASSERT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(javaStringText(env, value), L"green 42");
        vm->DestroyJavaVM();
    });
}

// Every case runs with -Xcheck:jni, and its complaints reach the check that
// fails the case (JvmTest): here one is provoked on purpose and taken away.
TEST_F(VmCreationTest, CheckedJniComplaintsReachTheCheck) {
    onVmThread([] {
        RecordingServices services;
        StartedVm started = startVm(services);
        ASSERT_NE(started.env, nullptr);
        EXPECT_EQ(started.env->FindClass("no/such/Thing"), nullptr);  // leaves NoClassDefFoundError pending
        started.env->FindClass("java/lang/String");                   // forbidden while it is pending
        started.env->ExceptionClear();
    });
    std::vector<std::string> complaints = checkedJniComplaints(takeVmOutput());
    // Just the lookup made with the exception pending counts as a complaint; the missing class
    // before it is an ordinary Java error.
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("exception pending"), std::string::npos) << complaints[0];
}

namespace {
// JvmTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class UnrecognisedOptionTest : public JvmTest, public ::testing::WithParamInterface<const char*> {};
}  // namespace

TEST_P(UnrecognisedOptionTest, IsRefusedWithMessage203) {
    onVmThread([] {
        VmOptionList options = fixtureOptions({GetParam()});
        RecordingServices services;
        VmCreation creation;
        creation.createJavaVm = jvmLibrary().createJavaVm;
        creation.options = &options;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        // Opened before createVm, since the runtime prints its complaint during the creation.
        StderrCapture vmOutput;

        EXPECT_FALSE(createVm(creation, &vm, &env, services));

        std::string said = vmOutput.finish();
        EXPECT_NE(said.find("Unrecognized"), std::string::npos);
        EXPECT_EQ(vm, nullptr);
        ASSERT_EQ(services.errors.size(), 1u);
        // HotSpot answers an unknown option with JNI_ERR (-1) and an unknown
        // -XX flag with JNI_EINVAL (-6).
        const std::wstring reason = std::strncmp(GetParam(), "-XX:", 4) == 0 ? L"ungültige Argumente" : L"unbekannt";
        EXPECT_EQ(services.errors[0], L"JNI Fehler: konnte die Java VM nicht erzeugen\nReason: " + reason + L".\n");
    });
}

INSTANTIATE_TEST_SUITE_P(Options, UnrecognisedOptionTest,
                         ::testing::Values("-launcherTestNoSuchOption", "-XX:+LauncherTestNoSuchFlag"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The option texts hold characters a test name may not have, so names
                             // go by position: index 0 is the first entry of Values, and a new or
                             // moved entry needs this adjusted.
                             return info.index == 0 ? std::string("UnknownOption") : std::string("UnknownVmFlag");
                         });
