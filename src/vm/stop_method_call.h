#pragma once
// How a service's stop reaches the Java program: its own stop method, or
// System.exit(0), which runs the program's shutdown hooks as a Ctrl+C
// does for a console program. Both run on a thread of the caller's that
// is attached to the VM for the call.
#include <jni.h>

#include <string>
#include <vector>

struct StopMethodCall {
    // JNI form; empty for the main class.
    const std::wstring& className;
    const std::wstring& methodName;
    const std::vector<std::wstring>& parameters;
    // The main class as loaded (a global reference), or null: then it is
    // looked up by mainClassName.
    jclass mainClass;
    const std::wstring& mainClassName;
};

// Calls the static void NAME(String[]) with the parameters. False when the
// thread cannot attach, the class or the method is not there, or the method
// threw: the exception has then been written to the error output.
bool callStopMethod(JavaVM* vm, const StopMethodCall& call);

// System.exit(code): the shutdown hooks run, then the VM ends the process
// through its exit hook. Returns only when the call could not be made.
void exitThroughVm(JavaVM* vm, jint code);

// The same on a thread that is attached already.
void callSystemExit(JNIEnv* env, jint code);
