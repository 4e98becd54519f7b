#pragma once
// Finding the program's main class, calling its main method with the
// program arguments, and what follows when main returns or throws.
#include <jni.h>

#include <string>
#include <vector>

#include "vm/jvm_entry_points.h"
#include "vm/vm_host_services.h"

struct MainClassCall {
    const std::wstring& mainClass;  // JNI form: com/example/App
    const std::vector<std::wstring>& arguments;
    FindClassFromBootLoaderFunction findClassFromBootLoader;  // null: FindClass only
    bool failureCheck;         // report an exception that escapes from main
    bool waitForProgramThreads;  // stay attached until the program's threads end
    // A console program reports an escaped exception as the java command
    // does: the stack trace on the error stream and no window. With
    // failureCheck the process then ends with 1 at once.
    bool consoleProgram = false;
    // "module" or "module/class": loaded by the runtime's launcher helper in
    // its module mode (the class from the boot layer, without one the
    // module's MainClass attribute), in place of mainClass. Null or empty
    // for a class on the class path.
    const std::wstring* mainModule = nullptr;
    // In module mode, receives a global reference to the class loaded, for
    // the hand-overs of later starts.
    jclass* loadedClass = nullptr;
};

enum class MainOutcome {
    failed,    // not called, or the thread could not detach
    returned,  // main returned
    threw,     // main ended with an exception; the thread has detached
};

// How often the launcher thread looks for the program's remaining threads
// when it has to stay attached.
constexpr jlong kProgramThreadPollMillis = 250;

// Runs on the thread that created the VM. Failed after a failure, whose
// message (211, 215, 216) has been shown or whose exception has been
// described, and after which the thread has been detached too. A Stop in the
// exception report ends the process inside the VM.
MainOutcome invokeMainClass(JavaVM* vm, JNIEnv* env, const MainClassCall& call, VmHostServices& services);

// A new String[] holding the arguments in order, or null.
jobjectArray buildJavaArguments(JNIEnv* env, const std::vector<std::wstring>& arguments);
