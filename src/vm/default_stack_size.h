#pragma once
// The runtime's default Java thread stack size, asked for before any VM
// exists through the JNI 1.1 initialisation block, which current jni.h
// headers no longer declare.
#include <jni.h>

#include <cstdio>
#include <cstdarg>

#include "vm/jvm_entry_points.h"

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

// Bytes, or 0 when the runtime gives no positive size.
unsigned queryDefaultThreadStackSize(GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgs);
