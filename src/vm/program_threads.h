#pragma once
// Waiting, on a thread attached to the VM, until the Java program has no
// live non-daemon thread left besides the calling one. Used instead of
// sleeping for ever when the launcher thread must stay attached while the
// program runs (runtimes from IBM).
#include <jni.h>

// True while another live non-daemon thread exists. False also when the VM
// cannot answer; a pending exception is then described. No exception may
// be pending on entry.
bool programThreadsRunning(JNIEnv* env);

// Polls every `intervalMillis` (sleeping inside the VM) until no other
// non-daemon thread is alive.
void waitForProgramThreads(JNIEnv* env, jlong intervalMillis);
