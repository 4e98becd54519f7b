#pragma once
// What a throwable's printStackTrace writes, as text.
#include <jni.h>

#include <string>

// Empty when any lookup or creation fails. An exception raised while
// printing or reading the text is described; what was written before it is
// kept. No exception may be pending on entry.
std::wstring stackTraceText(JNIEnv* env, jthrowable throwable);
