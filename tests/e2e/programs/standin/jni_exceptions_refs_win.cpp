// Exceptions and references of the JNI function table. Local references
// live in the thread's local frames (vm_threads.h); global and weak ones
// until they are deleted. A weak reference never loses its object here.
#include <windows.h>

#include "record.h"
#include "standin_jni.h"
#include "text_utf.h"
#include "vm_threads.h"

namespace {

// Implements the error and reference functions over one pending exception and a store of
// references. Incoming references are resolved to objects first, and results go back as references
// again. Throwing replaces what was pending; describing and clearing both empty it. FatalError
// alone does not return.
std::string pendingClass() {
    FakeObject* pending = pendingException();
    return pending ? pending->className : std::string("none");
}

jthrowable JNICALL exceptionOccurred(JNIEnv*) { return refAs<jthrowable>(pendingException()); }

jboolean JNICALL exceptionCheck(JNIEnv*) { return pendingException() ? JNI_TRUE : JNI_FALSE; }

void JNICALL exceptionDescribe(JNIEnv*) {
    // Kept in a local, because the exception is cleared before its trace is written.
    FakeObject* pending = pendingException();
    recordEvent("exceptiondescribe " + pendingClass());
    setPendingException(nullptr);
    // With nothing pending only the event is left, with "none" as the class.
    if (pending) writeToSystemStream(true, u"Exception in thread \"main\" " + pending->trace);
}

void JNICALL exceptionClear(JNIEnv*) {
    recordEvent("exceptionclear " + pendingClass());
    setPendingException(nullptr);
}

jint JNICALL throwObject(JNIEnv*, jthrowable ref) {
    FakeObject* throwable = objectOf(ref, "Throw");
    // A null reference fails and leaves an exception that is already pending as it was.
    if (!throwable) return JNI_ERR;
    recordEvent("throw " + throwable->className + ": " + recordText(throwable->text));
    setPendingException(throwable);
    return JNI_OK;
}

jint JNICALL throwNewObject(JNIEnv*, jclass cls, const char* message) {
    FakeObject* classRef = objectOf(cls, "ThrowNew");
    if (!classRef || classRef->kind != ObjectKind::Class) return JNI_ERR;
    // A null message becomes an empty text.
    throwNew(classRef->className, message ? utf16FromUtf8(message) : std::u16string());
    return JNI_OK;
}

void JNICALL fatalError(JNIEnv*, const char* message) {
    recordEvent("fatalerror " + recordBytes(message));
    // The abort hook runs first and may end the process itself; if it returns, the process ends
    // with code 1. The message goes to the record only.
    if (vmState().abortHook) {
        recordEvent("hook abort");
        vmState().abortHook();
    }
    recordEvent("exitprocess 1");
    ExitProcess(1);
}

jint JNICALL pushLocalFrameOfThread(JNIEnv*, jint capacity) {
    // Only the sign of the capacity matters, so 0 is accepted. The number is not passed on to the
    // frame.
    if (capacity < 0) return JNI_ERR;
    pushLocalFrame();
    return JNI_OK;
}

// The result survives in the frame below as a new local reference.
jobject JNICALL popLocalFrameOfThread(JNIEnv*, jobject result) {
    // Resolved before the pop, since `result` may be a local reference of the very frame that goes
    // away.
    FakeObject* kept = objectOf(result, "PopLocalFrame");
    popLocalFrame();
    return refOf(kept);
}

// Nothing is reserved here; a negative capacity is the only failure.
jint JNICALL ensureLocalCapacity(JNIEnv*, jint capacity) { return capacity < 0 ? JNI_ERR : JNI_OK; }

jobject JNICALL newGlobalRef(JNIEnv*, jobject ref) {
    // The new reference is made from the object, so it does not depend on the one passed in.
    return newReference(objectOf(ref, "NewGlobalRef"), ReferenceKind::Global);
}

// The expected kind goes along with the reference, so each delete function names the kind it is
// meant for.
void JNICALL deleteGlobalRef(JNIEnv*, jobject ref) { deleteReference(ref, ReferenceKind::Global, "DeleteGlobalRef"); }

void JNICALL deleteLocalRef(JNIEnv*, jobject ref) { deleteReference(ref, ReferenceKind::Local, "DeleteLocalRef"); }

jobject JNICALL newLocalRef(JNIEnv*, jobject ref) { return refOf(objectOf(ref, "NewLocalRef")); }

jweak JNICALL newWeakGlobalRef(JNIEnv*, jobject ref) {
    return newReference(objectOf(ref, "NewWeakGlobalRef"), ReferenceKind::Weak);
}

void JNICALL deleteWeakGlobalRef(JNIEnv*, jweak ref) {
    deleteReference(ref, ReferenceKind::Weak, "DeleteWeakGlobalRef");
}

jobjectRefType JNICALL getObjectRefType(JNIEnv*, jobject ref) {
    // A reference that is not live is reported as invalid instead of being read.
    FakeReference* reference = liveReference(ref);
    if (!reference) return JNIInvalidRefType;
    return reference->kind == ReferenceKind::Local    ? JNILocalRefType
           : reference->kind == ReferenceKind::Global ? JNIGlobalRefType
                                                      : JNIWeakGlobalRefType;
}

}  // namespace

// Only records; the call that reported itself then carries on.
void noteCallWithPendingException(const char* function) {
    if (pendingException())
        recordEvent(std::string("call with pending exception ") + function + ": " + pendingClass());
}

void installExceptionFunctions(JNINativeInterface_& table) {
    table.ExceptionOccurred = exceptionOccurred;
    table.ExceptionCheck = exceptionCheck;
    table.ExceptionDescribe = exceptionDescribe;
    table.ExceptionClear = exceptionClear;
    table.Throw = throwObject;
    table.ThrowNew = throwNewObject;
    table.FatalError = fatalError;
}

// Like the other installers, this has to run before installEntryChecks, which wraps the functions
// it finds.
void installReferenceFunctions(JNINativeInterface_& table) {
    table.PushLocalFrame = pushLocalFrameOfThread;
    table.PopLocalFrame = popLocalFrameOfThread;
    table.EnsureLocalCapacity = ensureLocalCapacity;
    table.NewGlobalRef = newGlobalRef;
    table.DeleteGlobalRef = deleteGlobalRef;
    table.DeleteLocalRef = deleteLocalRef;
    table.NewLocalRef = newLocalRef;
    table.NewWeakGlobalRef = newWeakGlobalRef;
    table.DeleteWeakGlobalRef = deleteWeakGlobalRef;
    table.GetObjectRefType = getObjectRefType;
}
