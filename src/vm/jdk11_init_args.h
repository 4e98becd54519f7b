#pragma once
// The JNI 1.1 initialisation block, which current jni.h headers no longer
// declare; only JNI_GetDefaultJavaVMInitArgs still takes it, and through it a
// runtime reports its default Java thread stack size.
#include <jni.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>

struct JDK1_1InitArgs {
    jint version;
    char** properties;
    jint checkSource;
    jint nativeStackSize;
    jint javaStackSize;
    jint minHeapSize;
    jint maxHeapSize;
    jint verifyMode;
    char* classpath;
    jint(JNICALL* vfprintf)(FILE* fp, const char* format, va_list args);
    void(JNICALL* exit)(jint code);
    void(JNICALL* abort)();
    jint enableClassGC;
    jint enableVerboseGC;
    jint disableAsyncGC;
    jint verbose;
    jboolean debugging;
    jint debugPort;
};
static_assert(sizeof(JDK1_1InitArgs) == (sizeof(void*) == 8 ? 96 : 72), "layout of the JNI 1.1 block");
static_assert(offsetof(JDK1_1InitArgs, javaStackSize) == (sizeof(void*) == 8 ? 24 : 16), "layout of the JNI 1.1 block");
