#pragma once
// The threads of the stand-in VM, as strict as a real VM run with
// -Xcheck:jni: each attached thread has a JNIEnv of its own and a stack of
// local frames; a JNIEnv is only good on its own thread while that thread
// is attached, and only while the VM lives.
#include <jni.h>

#include <vector>

#include "fake_heap.h"

// Attaches the calling thread (creating the VM does so for its thread) and
// gives its own JNIEnv; a thread attached already keeps the one it has.
JNIEnv* attachThisThread(bool daemon);
// Detaches the calling thread: its local references die.
void detachThisThread();
// The calling thread's JNIEnv, null while it is not attached.
JNIEnv* envOfThisThread();
// Whether the calling thread is the one that created the VM.
bool isCreatingThread();
// Attached threads that are not daemons, the calling thread left out.
int otherAttachedThreads();

// Called first by every JNI function. Records the misuse it finds:
// "call after DestroyJavaVM <function>", "unattached thread <function>" (the
// calling thread is not attached), "wrong thread <function>" (the JNIEnv of
// another thread) or "invalid env <function>" (no JNIEnv the VM handed out).
void checkJniEntry(JNIEnv* env, const char* function);
// For the invocation interface: "call after DestroyJavaVM <function>".
void checkVmAlive(const char* function);

// Local frames of the calling thread. A reference made on a thread that is
// not attached belongs to no frame and never dies.
void addToLocalFrame(FakeReference* reference);
void pushLocalFrame();
// Pops the current frame and kills its references; false when only the
// thread's base frame is left.
bool popLocalFrame();

// Wraps the table's functions so that each calls checkJniEntry first; the
// variadic ones call it themselves.
void installEntryChecks(JNINativeInterface_& table);
