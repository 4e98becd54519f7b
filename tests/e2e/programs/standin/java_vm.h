#pragma once
// The entry points of the stand-in VM, behind the exports of jvm.dll.
#include <jni.h>

jint createJavaVm(JavaVM** pvm, void** penv, void* args);
jint defaultJavaVmInitArgs(void* args);
jclass findClassFromBootLoader(JNIEnv* env, const char* name);
