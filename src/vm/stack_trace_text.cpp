/*
 * Lets Java print its own stack trace into memory: a PrintStream is wrapped around a
 * ByteArrayOutputStream, the throwable prints into it, and the stream's toString gives the text,
 * which is then converted to a wide string. Each step uses the object made by the one before, so a
 * null class, method or object ends the function at once.
 */
#include "vm/stack_trace_text.h"

#include "vm/java_strings.h"
#include "vm/jni_local_frame.h"

std::wstring stackTraceText(JNIEnv* env, jthrowable throwable) {
    JniLocalFrame frame(env, 16);
    jclass bytesClass = env->FindClass("java/io/ByteArrayOutputStream");
    if (bytesClass == nullptr) return std::wstring();
    jmethodID bytesInit = env->GetMethodID(bytesClass, "<init>", "()V");
    if (bytesInit == nullptr) return std::wstring();
    jobject bytes = env->NewObject(bytesClass, bytesInit);
    if (bytes == nullptr) return std::wstring();

    jclass printClass = env->FindClass("java/io/PrintStream");
    if (printClass == nullptr) return std::wstring();
    jmethodID printInit = env->GetMethodID(printClass, "<init>", "(Ljava/io/OutputStream;)V");
    if (printInit == nullptr) return std::wstring();
    jobject printer = env->NewObject(printClass, printInit, bytes);
    if (printer == nullptr) return std::wstring();

    jclass throwableClass = env->GetObjectClass(throwable);
    jmethodID print = env->GetMethodID(throwableClass, "printStackTrace", "(Ljava/io/PrintStream;)V");
    if (print == nullptr) return std::wstring();
    env->CallVoidMethod(throwable, print, printer);
    // ExceptionDescribe also clears the exception. That matters here, because the JNI calls that
    // read the text back must not be made with one pending.
    if (env->ExceptionCheck()) env->ExceptionDescribe();

    jclass writtenClass = env->GetObjectClass(bytes);
    jmethodID toString = env->GetMethodID(writtenClass, "toString", "()Ljava/lang/String;");
    if (toString == nullptr) return std::wstring();
    jstring text = static_cast<jstring>(env->CallObjectMethod(bytes, toString));
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    return javaStringText(env, text);
}
