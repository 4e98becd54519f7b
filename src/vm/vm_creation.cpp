#include "vm/vm_creation.h"

#include "messages/message_format.h"
#include "messages/string_ids.h"
#include "vm/java_strings.h"
#include "vm/jni_local_frame.h"
#include "vm/vm_hooks.h"

namespace {

bool holdsPicture(const std::wstring& path) { return path.find(L'%') != std::wstring::npos; }

// Prints and clears an exception that a failed redirection left pending. Without this the JNI
// calls for the next stream, or those of the caller, would run with an exception pending.
void redirectOrDescribe(JNIEnv* env, const std::wstring& path, bool append, StandardStream stream,
                        VmHostServices& services) {
    if (path.empty()) return;
    if (!redirectStandardStream(env, path, append, stream, services) && env->ExceptionCheck())
        env->ExceptionDescribe();
}

}  // namespace

unsigned jniReasonTextId(jint result) {
    switch (result) {
    case JNI_ERR: return kReasonUnknown;
    case JNI_EDETACHED: return kReasonDetached;
    case JNI_EVERSION: return kReasonVersion;
    case JNI_ENOMEM: return kReasonNoMemory;
    case JNI_EEXIST: return kReasonAlreadyCreated;
    case JNI_EINVAL: return kReasonInvalidArguments;
    default: return 0;
    }
}

bool createVm(VmCreation& creation, JavaVM** vm, JNIEnv** env, VmHostServices& services) {
    VmInitArgs args(*creation.options);
    setVmCreationUnderway(true);
    jint result = creation.createJavaVm(vm, reinterpret_cast<void**>(env), args.get());
    setVmCreationUnderway(false);
    if (result != JNI_OK) {
        // A VM that refused to start must not be destroyed later.
        *vm = nullptr;
        *env = nullptr;
        unsigned reasonId = jniReasonTextId(result);
        services.showError(formatMessage(services.text(kJniErrorWithReason),
                                         {services.text(kJavaVmNotCreated),
                                          reasonId != 0 ? services.text(reasonId) : std::wstring()}));
        return false;
    }

    StandardStreamFiles& streams = creation.streams;
    if (creation.expandDateTime != nullptr && (holdsPicture(streams.outputFile) || holdsPicture(streams.errorFile)))
        creation.expandDateTime(streams);
    redirectOrDescribe(*env, streams.outputFile, streams.outputAppend, StandardStream::Output, services);
    redirectOrDescribe(*env, streams.errorFile, streams.errorAppend, StandardStream::Error, services);
    return true;
}

bool redirectStandardStream(JNIEnv* env, const std::wstring& path, bool append, StandardStream stream,
                            VmHostServices& services) {
    // FileOutputStream creates a missing file but not the folders above it, so these have to exist
    // before its constructor runs.
    services.createFoldersForFile(path);
    JniLocalFrame frame(env, 16);
    jstring name = newJavaString(env, path);
    if (name == nullptr) return false;

    jclass fileStreamClass = env->FindClass("java/io/FileOutputStream");
    if (fileStreamClass == nullptr) return false;
    jmethodID fileStreamInit = env->GetMethodID(fileStreamClass, "<init>", "(Ljava/lang/String;Z)V");
    if (fileStreamInit == nullptr) return false;
    // The boolean chooses between appending to an existing file and emptying it first.
    jobject fileStream = env->NewObject(fileStreamClass, fileStreamInit, name, append ? JNI_TRUE : JNI_FALSE);
    if (fileStream == nullptr) return false;

    jclass printStreamClass = env->FindClass("java/io/PrintStream");
    if (printStreamClass == nullptr) return false;
    jmethodID printStreamInit = env->GetMethodID(printStreamClass, "<init>", "(Ljava/io/OutputStream;)V");
    if (printStreamInit == nullptr) return false;
    jobject printStream = env->NewObject(printStreamClass, printStreamInit, fileStream);
    if (printStream == nullptr) return false;

    jclass systemClass = env->FindClass("java/lang/System");
    if (systemClass == nullptr) return false;
    // setOut and setErr have the same signature, so only the method name depends on the stream.
    jmethodID setter = env->GetStaticMethodID(systemClass, stream == StandardStream::Output ? "setOut" : "setErr",
                                              "(Ljava/io/PrintStream;)V");
    if (setter == nullptr) return false;
    // System keeps its own reference to the stream, so the stream stays alive after the local
    // references made here are gone.
    env->CallStaticVoidMethod(systemClass, setter, printStream);
    // A void call has no result to test; a failure shows only as a pending exception.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return false;
    }
    return true;
}
