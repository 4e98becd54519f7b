#include "vm/main_class_call.h"

#include "messages/message_format.h"
#include "messages/string_ids.h"
#include "vm/java_strings.h"
#include "vm/program_threads.h"
#include "vm/stack_trace_text.h"
#include "vm/stop_method_call.h"

namespace {

// The helper's launch modes: a class on the class path, or a module.
constexpr jint kLoadClass = 1, kLoadModule = 3;

// The runtime's own launcher class loads the class the way the java
// command does. Null when any step is missing; an exception it raised has
// been described and cleared, since the direct route must not start with
// one pending.
jclass loadThroughLauncherHelper(JNIEnv* env, const std::wstring& mainClass, FindClassFromBootLoaderFunction find,
                                 jint mode = kLoadClass) {
    if (find == nullptr) return nullptr;
    jclass found = nullptr;
    jclass helper = find(env, "sun/launcher/LauncherHelper");
    if (helper != nullptr) {
        jmethodID checkAndLoadMain = env->GetStaticMethodID(helper, "checkAndLoadMain",
                                                            "(ZILjava/lang/String;)Ljava/lang/Class;");
        if (checkAndLoadMain != nullptr) {
            // A module's value goes as written: its "/" parts module and class.
            std::wstring dotted = mainClass;
            if (mode == kLoadClass)
                for (wchar_t& c : dotted)
                    if (c == L'/') c = L'.';
            if (jstring name = newJavaString(env, dotted)) {
                found = static_cast<jclass>(env->CallStaticObjectMethod(helper, checkAndLoadMain, JNI_TRUE, mode, name));
                env->DeleteLocalRef(name);
            }
        }
        env->DeleteLocalRef(helper);
    }
    // Checked even when a class came back: JNI asks for the check after every call into Java.
    if (env->ExceptionCheck() && found == nullptr) env->ExceptionDescribe();
    return found;
}

jclass loadDirectly(JNIEnv* env, const std::wstring& mainClass, VmHostServices& services) {
    jstring name = newJavaString(env, mainClass);
    if (name == nullptr) {
        services.showError(formatMessage(services.text(kMainClassNotLoadable), {mainClass}));
        return nullptr;
    }
    const char* characters = env->GetStringUTFChars(name, nullptr);
    if (characters == nullptr) {
        env->ExceptionDescribe();
        return nullptr;
    }
    jclass found = env->FindClass(characters);
    env->ReleaseStringUTFChars(name, characters);
    if (found == nullptr) {
        env->ExceptionDescribe();
        services.showError(formatMessage(services.text(kMainClassNotFound), {mainClass}));
    }
    return found;
}

// Compares the class itself: the VM has no subclass of this error, and the
// check needs nothing beyond the basic reference functions.
bool isNoSuchMethodError(JNIEnv* env, jthrowable thrown) {
    jclass errorClass = env->FindClass("java/lang/NoSuchMethodError");
    if (errorClass == nullptr) {
        env->ExceptionClear();
        return false;
    }
    jclass thrownClass = env->GetObjectClass(thrown);
    return env->IsSameObject(thrownClass, errorClass) == JNI_TRUE;
}

// A missing main is what the user must be told about. The VM reports it as
// a NoSuchMethodError; any other exception (a failing static initialiser,
// say) is only described.
jmethodID findMainMethod(JNIEnv* env, jclass mainClass, VmHostServices& services) {
    jmethodID main = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (main != nullptr) return main;
    if (jthrowable thrown = env->ExceptionOccurred()) {
        env->ExceptionDescribe();
        if (!isNoSuchMethodError(env, thrown)) return nullptr;
    }
    services.showError(services.text(kNoMainMethod));
    return nullptr;
}

// The VM is destroyed later from another thread, and DestroyJavaVM waits
// for every attached non-daemon thread: a thread that ended still attached
// would keep it waiting for ever.
MainOutcome detachAfterFailure(JavaVM* vm) {
    vm->DetachCurrentThread();
    return MainOutcome::failed;
}

void handleEscapedException(JNIEnv* env, jthrowable thrown, const MainClassCall& call, VmHostServices& services) {
    services.closeSplash();
    if (call.consoleProgram) {
        env->ExceptionDescribe();
        if (call.failureCheck) callSystemExit(env, 1);
        return;
    }
    if (!call.failureCheck) return;  // left pending: the VM reports it when the thread detaches
    env->ExceptionClear();
    std::wstring trace = stackTraceText(env, thrown);
    if (!trace.empty() && services.reportException(trace)) callSystemExit(env, -1);
}

}  // namespace

jobjectArray buildJavaArguments(JNIEnv* env, const std::vector<std::wstring>& arguments) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) return nullptr;
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(arguments.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (array == nullptr) return nullptr;
    for (size_t i = 0; i < arguments.size(); ++i) {
        jstring argument = newJavaString(env, arguments[i]);
        if (argument == nullptr) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
        env->SetObjectArrayElement(array, static_cast<jsize>(i), argument);
        env->DeleteLocalRef(argument);
    }
    return array;
}

MainOutcome invokeMainClass(JavaVM* vm, JNIEnv* env, const MainClassCall& call, VmHostServices& services) {
    bool moduleMode = call.mainModule != nullptr && !call.mainModule->empty();
    jclass mainClass = nullptr;
    if (moduleMode) {
        // Only the helper knows the boot layer's modules: no other way to try.
        mainClass = loadThroughLauncherHelper(env, *call.mainModule, call.findClassFromBootLoader, kLoadModule);
        if (mainClass == nullptr) {
            services.showError(formatMessage(services.text(kMainClassNotLoadable), {*call.mainModule}));
            return detachAfterFailure(vm);
        }
        if (call.loadedClass != nullptr) *call.loadedClass = static_cast<jclass>(env->NewGlobalRef(mainClass));
    } else {
        mainClass = loadThroughLauncherHelper(env, call.mainClass, call.findClassFromBootLoader);
        if (mainClass == nullptr) mainClass = loadDirectly(env, call.mainClass, services);
    }
    if (mainClass == nullptr) return detachAfterFailure(vm);

    jmethodID main = findMainMethod(env, mainClass, services);
    if (main == nullptr) return detachAfterFailure(vm);

    jobjectArray arguments = buildJavaArguments(env, call.arguments);
    if (arguments == nullptr) {
        env->ExceptionDescribe();
        return detachAfterFailure(vm);
    }

    services.signalStarted();
    env->CallStaticVoidMethod(mainClass, main, arguments);

    jthrowable thrown = env->ExceptionOccurred();
    if (thrown != nullptr) handleEscapedException(env, thrown, call, services);

    if (call.waitForProgramThreads) {
        // The thread stays attached while the program runs; an exception
        // still pending is set aside for the wait and raised again so that
        // the VM reports it on detaching, as it does without the wait.
        jthrowable pending = env->ExceptionOccurred();
        if (pending != nullptr) env->ExceptionClear();
        waitForProgramThreads(env, kProgramThreadPollMillis);
        if (pending != nullptr) env->Throw(pending);
    }
    if (vm->DetachCurrentThread() != JNI_OK) return MainOutcome::failed;
    return thrown != nullptr ? MainOutcome::threw : MainOutcome::returned;
}
