#pragma once
// Java strings from and to the launcher's wide texts.
#include <jni.h>

#include <string>

// A new local reference to a java/lang/String with the text, or null.
jstring newJavaString(JNIEnv* env, const std::wstring& text);
// The characters of a Java string; empty for null.
std::wstring javaStringText(JNIEnv* env, jstring text);
