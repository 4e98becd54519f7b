// The exports of the stand-in jvm.dll, under the plain names a real one
// uses. The variants built for launcher tests leave one export out
// (STANDIN_WITHOUT_CREATE, STANDIN_WITHOUT_DEFAULT_ARGS,
// STANDIN_WITHOUT_BOOTLOADER) or cannot be loaded at all
// (STANDIN_FAILING_INIT: its DllMain refuses). STANDIN_REALISTIC_IMPORTS
// builds the one that imports what a real jvm.dll imports.
// jni.h then declares the invocation functions as exported, not imported.
#define _JNI_IMPLEMENTATION_
#include <windows.h>

#include "java_vm.h"
#include "record.h"

#ifdef STANDIN_REALISTIC_IMPORTS
void touchRealisticImports();
#endif

extern "C" {

#ifndef STANDIN_WITHOUT_CREATE
JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** pvm, void** penv, void* args) {
    return createJavaVm(pvm, penv, args);
}
#endif

#ifndef STANDIN_WITHOUT_DEFAULT_ARGS
JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* args) { return defaultJavaVmInitArgs(args); }
#endif

#ifndef STANDIN_WITHOUT_BOOTLOADER
JNIEXPORT jclass JNICALL JVM_FindClassFromBootLoader(JNIEnv* env, const char* name) {
    return findClassFromBootLoader(env, name);
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // jvm.dll lives in <home>\bin\<kind>\.
        recordLoadOfThisDll(2);
#ifdef STANDIN_REALISTIC_IMPORTS
        touchRealisticImports();
#endif
#ifdef STANDIN_FAILING_INIT
        recordEvent("init failed");
        return FALSE;
#endif
    }
    if (reason == DLL_PROCESS_DETACH) flushRecord();
    return TRUE;
}

}  // extern "C"
