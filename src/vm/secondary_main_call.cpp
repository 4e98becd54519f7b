#include "vm/secondary_main_call.h"

#include "vm/jni_class_lookup.h"
#include "vm/jni_local_frame.h"
#include "vm/main_class_call.h"

namespace {

void describePending(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionDescribe();
}

bool deliver(JNIEnv* env, const SecondaryMainCall& call) {
    JniLocalFrame frame(env, 16);
    jclass mainClass = call.mainClassReference != nullptr ? call.mainClassReference : findClassNamed(env, call.mainClass);
    if (mainClass == nullptr) {
        describePending(env);
        return false;
    }
    bool returnsInt = false;
    jmethodID method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)V");
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (method == nullptr) {
        method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)I");
        returnsInt = method != nullptr;
    }
    if (method == nullptr) {
        describePending(env);
        return false;
    }
    jobjectArray arguments = buildJavaArguments(env, call.arguments);
    if (arguments == nullptr) {
        describePending(env);
        return false;
    }

    if (returnsInt) {
        jint result = env->CallStaticIntMethod(mainClass, method, arguments);
        // What a throwing method "returns" means nothing; the start that
        // waits for it must not take it for success.
        call.answer(call.answerContext, env->ExceptionCheck() ? kSecondaryMainFailed : result);
    } else {
        call.answer(call.answerContext, 0);
        env->CallStaticVoidMethod(mainClass, method, arguments);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return false;
    }
    return true;
}

}  // namespace

bool forwardToSecondaryMain(JavaVM* vm, const SecondaryMainCall& call) {
    if (vm == nullptr) return false;
    JNIEnv* env = nullptr;
    // Neither attached nor detached when attaching fails.
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || env == nullptr) return false;
    bool delivered = deliver(env, call);
    if (!call.stayAttached) vm->DetachCurrentThread();
    return delivered;
}
