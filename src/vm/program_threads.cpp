/*
 * Asks the VM itself for its threads and polls until just the caller and daemon threads remain.
 * Each poll takes a fresh snapshot through Thread.getAllStackTraces and drops its local references
 * again, so a long wait does not pile them up. A failed query counts as no threads running and so
 * ends the wait.
 */
#include "vm/program_threads.h"

#include "vm/jni_local_frame.h"

namespace {

bool describeFailure(JNIEnv* env) {
    // ExceptionDescribe also clears the exception, so the caller can go on using JNI.
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    return false;
}

}  // namespace

bool programThreadsRunning(JNIEnv* env) {
    JniLocalFrame frame(env, 16);
    if (!frame.pushed()) return describeFailure(env);
    jclass threadClass = env->FindClass("java/lang/Thread");
    jclass mapClass = env->FindClass("java/util/Map");
    jclass collectionClass = env->FindClass("java/util/Collection");
    if (threadClass == nullptr || mapClass == nullptr || collectionClass == nullptr) return describeFailure(env);
    jmethodID allStackTraces = env->GetStaticMethodID(threadClass, "getAllStackTraces", "()Ljava/util/Map;");
    jmethodID currentThread = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID isAlive = env->GetMethodID(threadClass, "isAlive", "()Z");
    jmethodID isDaemon = env->GetMethodID(threadClass, "isDaemon", "()Z");
    jmethodID keySet = env->GetMethodID(mapClass, "keySet", "()Ljava/util/Set;");
    jmethodID toArray = env->GetMethodID(collectionClass, "toArray", "()[Ljava/lang/Object;");
    if (allStackTraces == nullptr || currentThread == nullptr || isAlive == nullptr || isDaemon == nullptr ||
        keySet == nullptr || toArray == nullptr)
        return describeFailure(env);

    // JNI asks for an exception check after every call into Java, whatever it returned.
    auto checked = [env](jobject result) { return env->ExceptionCheck() ? nullptr : result; };
    // Each step runs only if the one before gave an object: checked turns a result into null when
    // an exception is pending, and the chain then falls through to the null test below.
    jobject self = checked(env->CallStaticObjectMethod(threadClass, currentThread));
    jobject all = self != nullptr ? checked(env->CallStaticObjectMethod(threadClass, allStackTraces)) : nullptr;
    jobject keys = all != nullptr ? checked(env->CallObjectMethod(all, keySet)) : nullptr;
    jobjectArray threads =
        keys != nullptr ? static_cast<jobjectArray>(checked(env->CallObjectMethod(keys, toArray))) : nullptr;
    if (threads == nullptr) return describeFailure(env);

    jsize count = env->GetArrayLength(threads);
    for (jsize i = 0; i < count; ++i) {
        // One frame per element, popped at every continue and return, so 500 threads do not hold
        // 500 references at once.
        JniLocalFrame element(env, 4);
        jobject thread = env->GetObjectArrayElement(threads, i);
        if (thread == nullptr || env->IsSameObject(thread, self)) continue;
        // The array is a snapshot: a thread in it may have ended since.
        bool alive = env->CallBooleanMethod(thread, isAlive) == JNI_TRUE;
        if (env->ExceptionCheck()) return describeFailure(env);
        if (!alive) continue;
        bool daemon = env->CallBooleanMethod(thread, isDaemon) == JNI_TRUE;
        if (env->ExceptionCheck()) return describeFailure(env);
        if (!daemon) return true;
    }
    return false;
}

void waitForProgramThreads(JNIEnv* env, jlong intervalMillis) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID sleep = threadClass != nullptr ? env->GetStaticMethodID(threadClass, "sleep", "(J)V") : nullptr;
    if (sleep == nullptr) {
        describeFailure(env);
        return;
    }
    // Checked before the first sleep, so the wait returns at once when no other thread is left;
    // with an interval of 250, the end of the last thread is noticed up to about 250 ms late.
    while (programThreadsRunning(env)) {
        env->CallStaticVoidMethod(threadClass, sleep, intervalMillis);
        // An interrupt only shortens one pause.
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    env->DeleteLocalRef(threadClass);
}
