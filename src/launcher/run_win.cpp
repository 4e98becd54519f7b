#include "launcher/launcher.h"
#include "messages/messages.h"
#include "platform/console_output.h"
#include "platform/environment_block.h"
#include "platform/trace.h"
#include "runtime/pe_machine.h"
#include "runtime/runtime_folder.h"
#include "service/service_session.h"
#include "splash/splash_rules.h"
#include "vm/main_class_call.h"

namespace {

// The launcher thread's result when main ended with an exception that the
// console launcher turns into its exit code 1, as the java command does.
constexpr DWORD kMainThrew = 2;

// The launcher thread's work: creates the VM on its thread and runs main.
// 0 on success, 1 after a failure whose message has been shown.
DWORD runJavaProgram(Launcher& launcher) {
    if (!launcher.createVm()) return 1;
    MainOutcome outcome = launcher.invokeMainClass();
    bool ran = outcome != MainOutcome::failed;
    // A thread that could not let go of the VM would keep a DestroyJavaVM
    // on another thread waiting for it for ever: this one destroys it then.
    void* env = nullptr;
    JavaVM* vm = launcher.javaVm;
    bool stillAttached = !ran && vm != nullptr && vm->GetEnv(&env, JNI_VERSION_1_2) == JNI_OK;
    if (vm != nullptr && ((ran && launcher.isService) || stillAttached)) {
        // Waits for the Java program's non-daemon threads; a service's stop
        // reaches the VM until then.
        vm->DestroyJavaVM();
        launcher.javaVm = nullptr;
        if (launcher.service != nullptr) launcher.service->vmDestroyed();
    }
    // Otherwise the VM lives on; the Launcher's destructor destroys it.
    // A service that failed must say so to the service manager.
    if (outcome == MainOutcome::threw && (isConsoleImage() || launcher.service != nullptr)) return kMainThrew;
    return ran ? 0 : 1;
}

// The launcher thread: says its result as soon as it has one, then takes the
// splash window down while the main thread destroys the VM.
DWORD WINAPI launcherThreadMain(void* parameter) {
    Launcher& launcher = *static_cast<Launcher*>(parameter);
    DWORD result = runJavaProgram(launcher);
    launcher.launcherResult = result;
    if (launcher.launcherDone) SetEvent(launcher.launcherDone.get());
    launcher.endSplashThread();
    return result;
}

// While the companion hosts the VM, a Ctrl+C or a closed console window is
// its to handle: this process only waits for its exit code.
BOOL WINAPI leaveConsoleEventToCompanion(DWORD) { return TRUE; }

// A 64-bit runtime cannot be loaded here: the companion launcher runs it
// with this process's own command line.
int runCompanion(Launcher& launcher, const std::wstring& companion, bool embedded) {
    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    // A shell waits for a console program and takes its exit code: the
    // console launcher always waits for its companion and passes its code on.
    bool console = isConsoleImage();
    if (console) {
        // Its output goes where this launcher's was sent.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    // A companion named by embedded settings would trace its own path and
    // everything built from it: it is started without the trace variable.
    std::wstring environment;
    bool untraced = launcher.settingsEmbedded && isTracing();
    if (untraced) {
        EnvironmentStrings strings(GetEnvironmentStringsW());
        // Without the process's own block, none at all rather than one with the variable.
        environment = strings ? environmentBlockWithout(strings.get(), L"LX_TRACE") : std::wstring(2, L'\0');
    }
    if (!CreateProcessW(companion.c_str(), &commandLine[0], nullptr, nullptr, console,
                        environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                        environment.empty() ? nullptr : &environment[0], nullptr, &startup, &started)) {
        showWindowsError(launcher.messageOwner, kCompanionNotStarted, GetLastError());
        return -1;
    }
    KernelHandle process(started.hProcess);
    KernelHandle thread(started.hThread);
    trace({L"companion ", launcher.traced(companion, embedded), untraced ? L" started, not traced" : L" started"});
    if (!launcher.pairReturnCode && !console) return 0;
    if (console) SetConsoleCtrlHandler(&leaveConsoleEventToCompanion, TRUE);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.get(), &exitCode)) return -1;
    if (isTracing()) trace({L"companion exit code ", decimalText(static_cast<int32_t>(exitCode)).c_str()});
    return static_cast<int>(exitCode);
}

}  // namespace

int Launcher::run() {
    if (isTracing() && !vmLibraryPath.empty()) {
        unsigned short machine = 0;
        imageMachineOf(vmLibraryPath, machine);
        // A library found through "JRE Path" is a path built from that setting.
        std::wstring home = jrePath;
        if (!home.empty() && home.back() != L'\\') home += L'\\';
        bool fromSetting = !jrePath.empty() && vmLibraryPath.compare(0, home.size(), home) == 0;
        trace({L"VM library ", traced(vmLibraryPath, fromSetting && embeddedOrigins.jrePath),
               L" machine ", machineName(machine)});
    }
    if (pairProductNeeded || arm64Companion.needed) {
        const std::wstring& companion = arm64Companion.needed ? arm64Companion.path : pairProduct;
        bool embedded = arm64Companion.needed ? arm64Companion.embedded : embeddedOrigins.pairProduct;
        // The service manager watches this process, not a companion it
        // would start: the companion must be the service itself.
        if (service != nullptr) {
            showFormattedError(messageOwner, loadText(kServiceStartsNoCompanion), {traced(companion, embedded)});
            return -1;
        }
        return runCompanion(*this, companion, embedded);
    }

    if (singleInstance && !isPrimaryInstance) return awaitFirstInstanceAnswer();

    prepareEnvironment();
    // Tested before the "Cmd" items join the arguments; the option itself
    // still reaches the Java program.
    if (service == nullptr && !splashSuppressed(arguments) && !startSplash()) return 0;
    if (!bindVmLibrary() || !runtimeRunsModules()) return -1;
    assembleVmOptions();  // a false result still runs with what was assembled
    if (threadStackSize == 0) threadStackSize = defaultThreadStackSize();

    DWORD result = 1;
    launcherDone.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    launcherThread.reset(CreateThread(nullptr, threadStackSize, &launcherThreadMain, this, 0, nullptr));
    if (launcherThread) {
        // A thread that ends without saying its result (ended by the Java
        // program's own code) gives its exit code.
        HANDLE ends[] = {launcherDone.get(), launcherThread.get()};
        DWORD count = launcherDone ? 2 : 1;
        if (WaitForMultipleObjects(count, ends + 2 - count, FALSE, INFINITE) == WAIT_OBJECT_0 && launcherDone) {
            result = launcherResult;
            launcherFinished = true;
        } else if (!GetExitCodeThread(launcherThread.get(), &result)) {
            result = 1;
        }
    } else {
        // No thread to be had: the same work on this one, with its stack.
        result = runJavaProgram(*this);
    }
    if (result == 0) return 0;
    // The destructor still waits for the program's other threads.
    if (result == kMainThrew) return 1;
    nativeSplashClose.invoke();
    return -1;
}
