#pragma once
// Inside the stand-in VM: the function tables, the state of the one VM of the
// process, and the behaviour of the Java methods it pretends to have.
#include <jni.h>

#include <string>

#include "fake_heap.h"

// The JNI function table is filled by concern; unexpected stubs go in first.
void installUnexpectedFunctions(JNINativeInterface_& table);
void installClassFunctions(JNINativeInterface_& table);
void installStringFunctions(JNINativeInterface_& table);
void installArrayFunctions(JNINativeInterface_& table);
void installCallFunctions(JNINativeInterface_& table);
void installExceptionFunctions(JNINativeInterface_& table);
void installReferenceFunctions(JNINativeInterface_& table);

// The one function table; each attached thread has a JNIEnv of its own.
const JNINativeInterface_* jniFunctionTable();
JavaVM* standinVm();

struct VmState {
    bool created = false;
    bool destroyed = false;   // no JNI call may follow DestroyJavaVM
    void(JNICALL* exitHook)(jint code) = nullptr;
    void(JNICALL* abortHook)() = nullptr;
    void* vfprintfHook = nullptr;
    FakeObject* out = nullptr;   // System.out, a PrintStream; null: the process's standard output
    FakeObject* err = nullptr;   // System.err
    // -XX:ArchiveClassesAtExit: written at the VM's end, as a real VM writes its archive.
    std::string archiveAtExit;
};
VmState& vmState();

// JNI forbids most calls while an exception is pending: such a call is
// recorded as "call with pending exception <function>: <class>".
void noteCallWithPendingException(const char* function);

// Ends the process as the VM does for System.exit: records "exit <code>",
// calls the exit hook (recorded as "hook exit <code>"), then ExitProcess.
[[noreturn]] void exitLikeVm(jint code);

// Writes to a stream object (PrintStream, FileOutputStream or
// ByteArrayOutputStream), or to System.out / System.err.
void writeToStream(FakeObject* stream, const std::u16string& text);
void writeToSystemStream(bool error, const std::u16string& text);
// Opens the file of a FileOutputStream; on failure a FileNotFoundException
// is pending.
bool openFileStream(FakeObject* stream, const std::u16string& path, bool append);

// The classes and methods the stand-in offers. Application classes are all
// names outside the platform packages that standin.ini does not list as
// missing; they have the "main" and "secondaryMain" that standin.ini asks for.
bool isPlatformClass(const std::string& name);
bool isThrowableClass(const std::string& name);
bool classExists(const std::string& name);
bool methodExists(const std::string& className, const std::string& name,
                  const std::string& signature, bool isStatic);

// The type letters of a signature's parameters ('L' for every reference) and
// of its result ('V' for none).
std::string parameterTypes(const std::string& signature);
char resultType(const std::string& signature);

// Runs a method with its arguments; `jniFunction` names the JNI function the
// caller used, for the record. `self` is null for static methods; for a
// constructor it is the new object.
jvalue invokeMethod(const char* jniFunction, FakeMethod* method, FakeObject* self,
                    const jvalue* args);
