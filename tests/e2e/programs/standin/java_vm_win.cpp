// The one VM of the process: the invocation interface, VM creation, the
// default arguments, and the end of the process through System.exit.
#include <windows.h>

#include <cstddef>
#include <cstdio>

#include "clock_event.h"
#include "host_machine.h"
#include "java_vm.h"
#include "own_window.h"
#include "vm/jdk11_init_args.h"
#include "record.h"
#include "standin_config.h"
#include "standin_jni.h"
#include "text_utf.h"
#include "vm_threads.h"

namespace {

// Plays the invocation interface of a VM without running any Java. Creation walks the options,
// settles on one result code, records it, and only on JNI_OK marks the shared state as created,
// attaches the caller and hands out the VM and env pointers. The invocation functions then answer
// from that state and from the configured results, writing an event for each call. Creation has to
// come first: until then attaching fails and GetEnv finds no env. A second creation is refused,
// also after DestroyJavaVM.
bool supportedVersion(jint version) {
    return version == JNI_VERSION_1_2 || version == JNI_VERSION_1_4 || version == JNI_VERSION_1_6 ||
           version == JNI_VERSION_1_8 || version == JNI_VERSION_9 || version == JNI_VERSION_10;
}

std::string versionText(jint version) { return hexText((unsigned long)version); }

// compare() cuts the range to the text's length, so a text shorter than the prefix is simply
// unequal. An empty prefix matches every text.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A real VM knows its options; the stand-in takes every "-" option and the
// three hooks, less the prefixes that standin.ini rejects.
bool recognised(const std::string& option) {
    // Rejection is tested before the hooks, so a rejected prefix "ex" also turns away "exit".
    for (const std::string& rejected : standinConfig().rejectedOptions)
        if (startsWith(option, rejected)) return false;
    if (option == "exit" || option == "abort" || option == "vfprintf") return true;
    // An empty name is not recognised; createJavaVm also makes one out of a null optionString.
    return !option.empty() && option[0] == '-';
}

// The archive of -XX:ArchiveClassesAtExit, written where a real VM writes it:
// at DestroyJavaVM and at System.exit, before the exit hook. Its bytes are
// "standin archive " over and over, 4,096 in all.
void writeArchiveAtExit() {
    std::string path = vmState().archiveAtExit;
    if (path.empty()) return;
    vmState().archiveAtExit.clear();
    std::string bytes;
    while (bytes.size() < 4096) bytes += "standin archive ";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool wrote = file != INVALID_HANDLE_VALUE && WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                 written == bytes.size();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    recordEvent("archive written " + std::string(wrote ? "ok" : "failed"));
}

// As a real VM, it first waits until the other attached threads that are
// no daemons have detached (the Java program's non-daemon threads).
jint JNICALL destroyJavaVm(JavaVM*) {
    checkVmAlive("DestroyJavaVM");
    recordClockEvent("destroyvm");
    long long delay = standinConfig().destroyDelayMillis;
    recordEvent("destroyvm wait=" + decimalText(delay) + (isCreatingThread() ? " thread=creator" : " thread=other"));
    while (vmState().created && otherAttachedThreads() > 0) Sleep(10);
    if (delay > 0) Sleep(DWORD(delay));
    writeArchiveAtExit();
    jint result = vmState().created ? JNI_OK : JNI_ERR;
    vmState().created = false;
    vmState().destroyed = true;
    recordEvent("destroyvm result=" + decimalText(result));
    return result;
}

// Shared by both attach functions. `args` is only tested for null; its contents are not read.
jint attach(const char* function, const char* event, void** penv, void* args, bool daemon) {
    checkVmAlive(function);
    jint result = jint(standinConfig().attachResult);
    // A missing VM overrides the configured result, even a configured JNI_OK.
    if (!vmState().created) result = JNI_ERR;
    recordEvent(std::string(event) + (args ? " args=set" : " args=null") + " result=" + decimalText(result));
    // The thread is attached only on JNI_OK. Any other result writes null to *penv, so a stale
    // pointer does not survive.
    JNIEnv* env = result == JNI_OK ? attachThisThread(daemon) : nullptr;
    if (penv) *penv = env;
    return result;
}

jint JNICALL attachCurrentThread(JavaVM*, void** penv, void* args) {
    return attach("AttachCurrentThread", "attach", penv, args, false);
}

jint JNICALL attachCurrentThreadAsDaemon(JavaVM*, void** penv, void* args) {
    return attach("AttachCurrentThreadAsDaemon", "attachdaemon", penv, args, true);
}

jint JNICALL detachCurrentThread(JavaVM*) {
    checkVmAlive("DetachCurrentThread");
    jint result = jint(standinConfig().detachResult);
    // Read before the detach, so that the event can name the exception the thread leaves behind.
    FakeObject* pending = pendingException();
    recordEvent("detach result=" + decimalText(result) + (pending ? " pending=" + pending->className : ""));
    // With a configured failure the thread stays attached and keeps its pending exception.
    if (result == JNI_OK) {
        detachThisThread();
        setPendingException(nullptr);
    }
    return result;
}

jint JNICALL getEnv(JavaVM*, void** penv, jint version) {
    checkVmAlive("GetEnv");
    JNIEnv* env = vmState().created ? envOfThisThread() : nullptr;
    // The version is judged before the thread: an unknown version gives JNI_EVERSION even on an
    // attached thread. JNI 1.1 is accepted here, although createJavaVm refuses it.
    jint result = !supportedVersion(version) && version != JNI_VERSION_1_1 ? JNI_EVERSION
                : env                                                          ? JNI_OK
                                                                               : JNI_EDETACHED;
    recordEvent("getenv version=" + versionText(version) + " result=" + decimalText(result));
    if (penv) *penv = result == JNI_OK ? env : nullptr;
    return result;
}

}  // namespace

namespace {

// Each installer assigns its slots directly, so a later one replaces what an earlier one put
// there. installEntryChecks must stay last: it copies the table as it stands and wraps those
// pointers, and a slot set after it would go unchecked.
JNINativeInterface_ jniFunctions() {
    JNINativeInterface_ functions = {};
    installUnexpectedFunctions(functions);
    installClassFunctions(functions);
    installStringFunctions(functions);
    installArrayFunctions(functions);
    installCallFunctions(functions);
    installExceptionFunctions(functions);
    installReferenceFunctions(functions);
    installEntryChecks(functions);
    return functions;
}

const JNINativeInterface_ jniTable = jniFunctions();
// Filled by position, so the order must match jni.h: three reserved slots, then the five
// functions.
const JNIInvokeInterface_ invokeTable = {nullptr, nullptr, nullptr, destroyJavaVm, attachCurrentThread,
                                         detachCurrentThread, getEnv, attachCurrentThreadAsDaemon};
JavaVM javaVm = {&invokeTable};
VmState theVmState;
bool createdBefore = false;   // one VM per process, also after it was destroyed

}  // namespace

const JNINativeInterface_* jniFunctionTable() { return &jniTable; }

JavaVM* standinVm() { return &javaVm; }

VmState& vmState() { return theVmState; }

void exitLikeVm(jint code) {
    recordEvent("exit " + decimalText(code));
    writeArchiveAtExit();
    if (vmState().exitHook) {
        recordEvent("hook exit " + decimalText(code));
        vmState().exitHook(code);
    }
    recordEvent("exitprocess " + decimalText(code));
    ExitProcess(UINT(code));
}

// As the real VM does on Windows: its own console handler, added when the
// VM is created, turns Ctrl+C into the shutdown of System.exit(130) (the
// code of SIGINT), a closed console into that of 143 (SIGTERM). Handlers run
// newest first, so anything the host added before the VM came is asked only
// when the VM declines.
BOOL WINAPI consoleEventHandler(DWORD event) {
    recordEvent("console event " + decimalText(jint(event)));
    exitLikeVm(event == CTRL_C_EVENT ? 130 : 143);
    return TRUE;
}

jint createJavaVm(JavaVM** pvm, void** penv, void* argsBlock) {
    const StandinConfig& config = standinConfig();
    if (pvm) *pvm = nullptr;
    if (penv) *penv = nullptr;
    auto* args = static_cast<JavaVMInitArgs*>(argsBlock);
    if (!args) {
        recordEvent("create args=null result=-6");
        return JNI_EINVAL;
    }
    std::string lines = hostMachineLines();
    std::string unrecognised;
    VmState hooks;
    bool dumps = false;
    for (jint i = 0; i < args->nOptions; ++i) {
        const JavaVMOption& option = args->options[i];
        std::string text = option.optionString ? std::string(option.optionString) : std::string();
        lines += "option " + recordAnsi(option.optionString) + (option.extraInfo ? " extraInfo=set" : "") + "\n";
        if (text == "exit") hooks.exitHook = reinterpret_cast<void(JNICALL*)(jint)>(option.extraInfo);
        if (text == "abort") hooks.abortHook = reinterpret_cast<void(JNICALL*)()>(option.extraInfo);
        if (text == "vfprintf") hooks.vfprintfHook = option.extraInfo;
        if (startsWith(text, "-XX:ArchiveClassesAtExit=")) hooks.archiveAtExit = text.substr(25);
        if (text == "-XX:+AutoCreateSharedArchive") dumps = true;
        if (unrecognised.empty() && !recognised(text)) unrecognised = recordAnsi(option.optionString);
    }
    bool refused = !unrecognised.empty() && !args->ignoreUnrecognized;
    jint result = createdBefore                    ? JNI_EEXIST
                : !supportedVersion(args->version) ? JNI_EVERSION
                : refused                          ? JNI_ERR
                                                   : jint(config.createResult);
    if (refused && !createdBefore && supportedVersion(args->version)) {
        lines += "unrecognized option " + unrecognised + "\n";
        writeToSystemStream(true, u"Unrecognized option: " + utf16FromUtf8(unrecognised) + u"\r\n");
    }
    recordEvent(lines + "create version=" + versionText(args->version) + " nOptions=" +
                decimalText(args->nOptions) + " ignoreUnrecognized=" + (args->ignoreUnrecognized ? "1" : "0") +
                " result=" + decimalText(result));
    if (result != JNI_OK) return result;
    if (config.refusesDump && (dumps || !hooks.archiveAtExit.empty())) {
        // As a real VM that cannot dump (an agent, no base archive): it says
        // so, calls the abort hook and ends the process inside its creation.
        writeToSystemStream(true, u"Error occurred during CDS dumping\r\n");
        recordEvent("dump refused");
        if (hooks.abortHook) {
            recordEvent("hook abort");
            hooks.abortHook();
        }
        recordEvent("exitprocess 1");
        ExitProcess(1);
    }
    waitForOwnWindow(config.createWaitsForWindow, config.windowWaitMillis);
    if (config.createDelayMillis > 0) Sleep(DWORD(config.createDelayMillis));

    VmState& state = vmState();
    state.exitHook = hooks.exitHook;
    state.abortHook = hooks.abortHook;
    state.vfprintfHook = hooks.vfprintfHook;
    state.archiveAtExit = hooks.archiveAtExit;
    state.created = true;
    createdBefore = true;
    if (SetConsoleCtrlHandler(&consoleEventHandler, TRUE)) recordEvent("console handler added");
    JNIEnv* env = attachThisThread(false);
    if (pvm) *pvm = standinVm();
    if (penv) *penv = env;
    return JNI_OK;
}

jint defaultJavaVmInitArgs(void* argsBlock) {
    // Read first: the launcher asks right after its options, so nothing has
    // changed the address space since its own percentage sizes.
    if (standinConfig().recordMemoryStatus) recordEvent(memoryStatusLine());
    auto* args = static_cast<JDK1_1InitArgs*>(argsBlock);
    if (!args) {
        recordEvent("defaultargs args=null result=-1");
        return JNI_ERR;
    }
    // As the JDK does: JNI 1.1 itself is no longer supported, yet the block
    // is answered with the version and the default stack size.
    jint version = args->version;
    // Judged by the version asked for, before the block is overwritten: a 1.1 request gets its
    // block filled and still returns JNI_ERR.
    jint result = supportedVersion(version) ? JNI_OK : JNI_ERR;
    std::string line = "defaultargs version=" + versionText(version);
    if (version == JNI_VERSION_1_1) {
        args->version = JNI_VERSION_1_2;
        args->javaStackSize = jint(standinConfig().defaultStackSize);
        line += " javaStackSize=" + decimalText(args->javaStackSize);
    }
    recordEvent(line + " result=" + decimalText(result));
    return result;
}

// A null name is looked up as an empty one. A class that exists but is not the platform's is
// reported as null too.
jclass findClassFromBootLoader(JNIEnv* env, const char* name) {
    checkJniEntry(env, "JVM_FindClassFromBootLoader");
    // Only the platform's classes, and no exception when there is none.
    std::string className = name ? std::string(name) : std::string();
    bool found = isPlatformClass(className) && classExists(className);
    recordEvent("bootloader findclass " + recordBytes(name) + (found ? " found" : " null"));
    return found ? refAs<jclass>(classObject(className)) : nullptr;
}
