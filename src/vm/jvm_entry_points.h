#pragma once
// Signatures of the VM library's exported entry points.
#include <jni.h>

typedef jint(JNICALL* CreateJavaVmFunction)(JavaVM** vm, void** env, void* args);
typedef jint(JNICALL* GetDefaultJavaVmInitArgsFunction)(void* args);
typedef jclass(JNICALL* FindClassFromBootLoaderFunction)(JNIEnv* env, const char* name);
