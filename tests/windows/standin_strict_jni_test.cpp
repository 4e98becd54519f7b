// The stand-in runtime is as strict as a real VM run with -Xcheck:jni: a
// JNIEnv belongs to its thread, nothing may follow DestroyJavaVM, and local
// references die with their frame, their deletion or their thread's
// detaching. Each misuse leaves its line in the record.
#include <algorithm>
#include <functional>

#include "standin_fixture.h"

using standin::StandinHome;
using standin::StandinVm;

namespace {

// A VM created on the test's thread; `fresh()` gives the record lines
// written since the last call, so each step shows exactly what it caused.
struct StrictVm {
    // Declared before vm, so it is built first and destroyed last; the library that vm wraps is
    // loaded from a path this object supplies.
    StandinHome home;
    StandinVm vm{nullptr};
    // Number of record lines already handed out by fresh(), counted from the start of the record.
    size_t seen = 0;
    bool started = false;

    // The checks run left to right, so start is tried only once the copy succeeded and the create
    // entry was found. The closing fresh() throws away the lines written by start-up, so a test's
    // first fresh() holds only its own calls.
    StrictVm() {
        vm = StandinVm(home.load(home.jvmPath()));
        started = home.copied() && vm.create && vm.start({}) == JNI_OK;
        fresh();
    }
    // Reads the whole record each time and returns the part after the first `seen` lines: with 5
    // seen and 7 now present, it returns the last two. The min keeps the start iterator within the
    // vector if the record is shorter than before.
    std::vector<std::string> fresh() {
        std::vector<std::string> all = home.record();
        std::vector<std::string> added(all.begin() + std::min(seen, all.size()), all.end());
        seen = all.size();
        return added;
    }
};

// CreateThread takes a plain function and one pointer, so a capturing lambda travels as the
// address of a std::function. That object must stay alive until the thread has finished with it.
DWORD WINAPI runWork(LPVOID work) {
    (*static_cast<std::function<void()>*>(work))();
    return 0;
}

// Runs the work on a new thread and waits for it.
void onOtherThread(std::function<void()> work) {
    // The thread gets the address of this function's own parameter, which is valid only because
    // the wait below returns after the thread has ended.
    KernelHandle thread(CreateThread(nullptr, 0, runWork, &work, 0, nullptr));
    ASSERT_TRUE(thread);
    WaitForSingleObject(thread.get(), INFINITE);
}

// Attaches the calling thread, which must detach itself later. EXPECT is used because ASSERT needs
// a function returning void, so a failed attach is reported and the caller still gets whatever env
// holds.
JNIEnv* attach(JavaVM* vm) {
    void* env = nullptr;
    EXPECT_EQ(vm->AttachCurrentThread(&env, nullptr), JNI_OK);
    return static_cast<JNIEnv*>(env);
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(StandinStrictJni, AJniEnvBelongsToItsOwnAttachedThread) {
    StrictVm s;
    ASSERT_TRUE(s.started);
    JNIEnv* creator = s.vm.env;
    JNIEnv* attached = nullptr;
    onOtherThread([&] {
        // The thread is not attached yet, so the creator's env is reported as "unattached thread".
        // The "found" line that follows each report shows the call is still carried out.
        creator->FindClass("java/lang/String");
        s.vm.findBootClass(creator, "sun/launcher/LauncherHelper");
        attached = attach(s.vm.vm);
        EXPECT_NE(attached, creator) << "each thread has its own";
        void* again = nullptr;
        EXPECT_EQ(s.vm.vm->GetEnv(&again, JNI_VERSION_1_2), JNI_OK);
        EXPECT_EQ(again, attached);
        // The thread is attached by now, so the same foreign env is reported as "wrong thread"
        // instead. The call through its own env on the next line leaves nothing in the record.
        creator->ExceptionCheck();
        attached->ExceptionCheck();
        s.vm.vm->DetachCurrentThread();
        attached->ExceptionCheck();
    });
    EXPECT_EQ(s.fresh(), (Lines{"unattached thread FindClass",
                                "findclass java/lang/String found",
                                "unattached thread JVM_FindClassFromBootLoader",
                                "bootloader findclass sun/launcher/LauncherHelper found",
                                "attach args=null result=0",
                                "getenv version=0x10002 result=0",
                                "wrong thread ExceptionCheck",
                                "detach result=0",
                                "unattached thread ExceptionCheck"}));

    attached->ExceptionCheck();   // on the creator's thread, with the other's env
    JNIEnv_ madeUp{creator->functions};
    madeUp.ExceptionCheck();
    creator->ExceptionCheck();   // its own: fine
    EXPECT_EQ(s.fresh(), (Lines{"wrong thread ExceptionCheck", "invalid env ExceptionCheck"}));
}

TEST(StandinStrictJni, NothingMayFollowDestroyJavaVm) {
    StrictVm s;
    ASSERT_TRUE(s.started);
    JNIEnv* env = s.vm.env;
    // The class and method are looked up while the VM lives, so that the later call has real
    // arguments and the lookups are not misuses themselves.
    jclass app = env->FindClass("com/example/App");
    jmethodID main = env->GetStaticMethodID(app, "main", "([Ljava/lang/String;)V");
    ASSERT_EQ(s.vm.vm->DetachCurrentThread(), JNI_OK);
    ASSERT_EQ(s.vm.vm->DestroyJavaVM(), JNI_OK);
    s.fresh();

    // Goes through the table because the C++ wrapper of the same name forwards to
    // CallStaticVoidMethodV and would never reach this slot.
    env->functions->CallStaticVoidMethod(env, app, main, nullptr);   // the variadic slot checks for itself
    env->ExceptionCheck();
    void* again = nullptr;
    s.vm.vm->GetEnv(&again, JNI_VERSION_1_2);
    s.vm.vm->AttachCurrentThread(&again, nullptr);
    s.vm.vm->DestroyJavaVM();
    std::vector<std::string> after = s.fresh();
    for (const char* function :
         {"CallStaticVoidMethod", "ExceptionCheck", "GetEnv", "AttachCurrentThread", "DestroyJavaVM"}) {
        std::string line = std::string("call after DestroyJavaVM ") + function;
        // Searches for each line instead of comparing the whole list, so further lines and their
        // order do not matter here.
        EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    }
}

TEST(StandinStrictJni, DestroyJavaVmWaitsForAttachedThreadsAndTellsWhichThreadCalls) {
    StrictVm s;
    ASSERT_TRUE(s.started);
    KernelHandle attachedNow(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // onOtherThread would wait for the thread to end before DestroyJavaVM could be called, so this
    // test starts its own thread and keeps the work in a named local that outlives it.
    std::function<void()> work = [&] {
        attach(s.vm.vm);
        SetEvent(attachedNow.get());
        // Holds the attachment while the main thread enters DestroyJavaVM. The expected order
        // depends on this: "destroyvm wait" comes before "detach", and "destroyvm result" only
        // after it.
        Sleep(300);
        s.vm.vm->DetachCurrentThread();
    };
    KernelHandle thread(CreateThread(nullptr, 0, runWork, &work, 0, nullptr));
    ASSERT_TRUE(thread);
    WaitForSingleObject(attachedNow.get(), INFINITE);
    EXPECT_EQ(s.vm.vm->DestroyJavaVM(), JNI_OK);   // the creator, still attached
    WaitForSingleObject(thread.get(), INFINITE);
    EXPECT_EQ(s.fresh(), (Lines{"attach args=null result=0", "destroyvm wait=0 thread=creator",
                                "detach result=0", "destroyvm result=0"}));

    StrictVm other;
    ASSERT_TRUE(other.started);
    ASSERT_EQ(other.vm.vm->DetachCurrentThread(), JNI_OK);
    // This thread never attaches, and the record shows no attach line for it; "thread=other" only
    // says that it is not the creator.
    onOtherThread([&] { other.vm.vm->DestroyJavaVM(); });
    EXPECT_EQ(other.fresh(), (Lines{"detach result=0", "destroyvm wait=0 thread=other", "destroyvm result=0"}));
}

TEST(StandinStrictJni, LocalReferencesDieWithTheirFrameDeletionAndThread) {
    StrictVm s;
    ASSERT_TRUE(s.started);
    JNIEnv* env = s.vm.env;

    jstring deleted = env->NewStringUTF("x");
    env->DeleteLocalRef(deleted);
    env->GetStringLength(deleted);
    env->DeleteLocalRef(deleted);
    EXPECT_EQ(s.fresh(), (Lines{"dead reference GetStringLength", "dead reference DeleteLocalRef"}));

    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    jstring inFrame = env->NewStringUTF("in the frame");
    jobject global = env->NewGlobalRef(inFrame);
    // The result is a new local reference to the same string in the outer frame, while inFrame
    // itself dies with the popped frame.
    jstring kept = static_cast<jstring>(env->PopLocalFrame(inFrame));
    EXPECT_EQ(env->GetStringLength(kept), 12) << "PopLocalFrame's result lives on in the frame below";
    EXPECT_EQ(env->GetStringLength(static_cast<jstring>(global)), 12);
    env->GetStringLength(inFrame);
    // Asking for the type of a dead reference is allowed: it answers JNIInvalidRefType and adds no
    // line to the record.
    EXPECT_EQ(env->GetObjectRefType(inFrame), JNIInvalidRefType);
    EXPECT_EQ(env->GetObjectRefType(global), JNIGlobalRefType);
    EXPECT_EQ(s.fresh(), (Lines{"dead reference GetStringLength"}));

    env->DeleteGlobalRef(kept);
    env->DeleteLocalRef(global);
    // Succeeds without a report, so the mistaken DeleteLocalRef before it left the global
    // reference alive. Only the use after this deletion is reported as dead.
    env->DeleteGlobalRef(global);
    env->GetStringLength(static_cast<jstring>(global));
    EXPECT_EQ(s.fresh(), (Lines{"wrong reference kind DeleteGlobalRef", "wrong reference kind DeleteLocalRef",
                                "dead reference GetStringLength"}));

    jstring otherThreads = nullptr, beforeDetach = nullptr;
    onOtherThread([&] {
        JNIEnv* own = attach(s.vm.vm);
        otherThreads = own->NewStringUTF("theirs");
        s.vm.vm->DetachCurrentThread();
        // Attaching the same thread again does not revive references from its earlier attachment,
        // so otherThreads is dead here.
        own = attach(s.vm.vm);
        own->GetStringLength(otherThreads);
        beforeDetach = own->NewStringUTF("kept by nobody");
        s.vm.vm->DetachCurrentThread();
    });
    // The owning thread has detached, so this counts as a dead reference and not as one belonging
    // to another thread.
    env->GetStringLength(beforeDetach);
    EXPECT_EQ(s.fresh(), (Lines{"attach args=null result=0", "detach result=0", "attach args=null result=0",
                                "dead reference GetStringLength", "detach result=0",
                                "dead reference GetStringLength"}));

    jstring mine = env->NewStringUTF("mine");
    onOtherThread([&] {
        JNIEnv* own = attach(s.vm.vm);
        // The creator's reference is still alive here, so the report names its foreign owner
        // instead of calling it dead.
        own->GetStringLength(mine);
        s.vm.vm->DetachCurrentThread();
    });
    EXPECT_EQ(s.fresh(), (Lines{"attach args=null result=0", "local reference of another thread GetStringLength",
                                "detach result=0"}));
}
