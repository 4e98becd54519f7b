#pragma once
// FindClass for a class name held as the launcher's wide text.
#include <jni.h>

#include <string>

// FindClass wants the name in modified UTF-8, which the VM's own string
// conversion gives for any class name (JNI form: com/example/App). Null
// when it is not found, with the VM's exception pending, or when the name
// could not be converted.
jclass findClassNamed(JNIEnv* env, const std::wstring& className);
