#pragma once
// Handing a later start's arguments to the running program: the static
// method "secondaryMain" of its main class, in either of two forms.
//   void secondaryMain(String[]): the later start is answered 0 first,
//       then the method runs, so that start need not wait for it.
//   int secondaryMain(String[]): the later start is answered with what the
//       method returns, or kSecondaryMainFailed when it throws.
#include <jni.h>

#include <string>
#include <vector>

// Passes the answer on to the start that handed the arguments over.
using SecondaryAnswer = void (*)(void* context, jint answer);

struct SecondaryMainCall {
    const std::wstring& mainClass;  // JNI form: com/example/App
    const std::vector<std::wstring>& arguments;
    // Runtimes from IBM: a thread that has once been attached stays so.
    bool stayAttached;
    SecondaryAnswer answer;
    void* answerContext;
    // The class main belongs to, where it was loaded as a module's: used in
    // place of a look-up by name.
    jclass mainClassReference = nullptr;
};

// The answer of an int secondaryMain that threw: the exit code of a
// launcher whose work failed.
constexpr jint kSecondaryMainFailed = -1;

// Runs on a thread of its own that is not attached to the VM: attaches it,
// calls secondaryMain, and detaches again unless told to stay. True when
// the method was called and returned without an exception. Nothing is
// answered when there is nothing to call (no VM, no class, no method, no
// argument array); a Java exception met on the way is described.
bool forwardToSecondaryMain(JavaVM* vm, const SecondaryMainCall& call);
