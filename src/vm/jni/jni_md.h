#pragma once
// Machine part of the JNI headers for Windows targets; the native build uses
// the JDK's own. The JDK's jni.h includes this file by name.
#if defined(_WIN32)
#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall
typedef long jint;
typedef long long jlong;
typedef signed char jbyte;
#else
#include_next <jni_md.h>
#endif
