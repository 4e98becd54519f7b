#include "vm/stop_method_call.h"

#include "vm/jni_class_lookup.h"
#include "vm/jni_local_frame.h"
#include "vm/main_class_call.h"

namespace {

// Named for thread dumps taken while a stop hangs.
char kStopThreadName[] = "Service stop";

// Attached as an ordinary thread: the VM's destruction, which the end of
// main sets off, waits until the call is over instead of pulling the VM
// away from under it.
JNIEnv* attach(JavaVM* vm) {
    JavaVMAttachArgs args;
    args.version = JNI_VERSION_1_2;
    args.name = kStopThreadName;
    args.group = nullptr;
    JNIEnv* env = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
}

bool callOnAttachedThread(JNIEnv* env, const StopMethodCall& call) {
    JniLocalFrame frame(env, 16);
    // With no Java frame on this thread, the system class loader looks.
    jclass stopClass = nullptr;
    if (!call.className.empty()) stopClass = findClassNamed(env, call.className);
    else if (call.mainClass != nullptr) stopClass = call.mainClass;
    else stopClass = findClassNamed(env, call.mainClassName);
    jmethodID method = nullptr;
    if (stopClass != nullptr) {
        std::string name;
        // Method names of the settings are plain identifiers; anything
        // else cannot name a method and is not found.
        bool plain = !call.methodName.empty();
        for (wchar_t c : call.methodName) {
            if (c < 0x20 || c > 0x7E) plain = false;
            name += static_cast<char>(c);
        }
        if (plain) method = env->GetStaticMethodID(stopClass, name.c_str(), "([Ljava/lang/String;)V");
    }
    jobjectArray arguments = method != nullptr ? buildJavaArguments(env, call.parameters) : nullptr;
    if (arguments != nullptr) env->CallStaticVoidMethod(stopClass, method, arguments);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return false;
    }
    return arguments != nullptr;
}

}  // namespace

bool callStopMethod(JavaVM* vm, const StopMethodCall& call) {
    JNIEnv* env = attach(vm);
    if (env == nullptr) return false;
    bool called = callOnAttachedThread(env, call);
    vm->DetachCurrentThread();
    return called;
}

void callSystemExit(JNIEnv* env, jint code) {
    jclass systemClass = env->FindClass("java/lang/System");
    jmethodID exitMethod = systemClass != nullptr ? env->GetStaticMethodID(systemClass, "exit", "(I)V") : nullptr;
    if (exitMethod != nullptr) env->CallStaticVoidMethod(systemClass, exitMethod, code);
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    if (systemClass != nullptr) env->DeleteLocalRef(systemClass);
}

void exitThroughVm(JavaVM* vm, jint code) {
    JNIEnv* env = attach(vm);
    if (env == nullptr) return;
    callSystemExit(env, code);
    vm->DetachCurrentThread();
}
