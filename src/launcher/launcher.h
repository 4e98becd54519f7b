#pragma once
// The one application object. Its members are the whole state of the
// program; every operation of the launcher works on it.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "launcher/one_shot_call.h"
#include "platform/owned_handle.h"
#include "runtime/download_address.h"
#include "runtime/java_version.h"
#include "splash/splash_screen.h"
#include "vm/class_data_sharing.h"
#include "vm/jvm_entry_points.h"
#include "vm/vm_event_listener.h"
#include "vm/vm_option_list.h"

struct InstanceBlock;
enum class MainOutcome;
class FileSettingsSource;
class LayeredSettingsSource;
class ServiceSession;

class Launcher {
public:
    Launcher();
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    bool initialize();
    bool settleRuntime();
    bool findRuntime(bool forArm64Companion);
    int run();
    bool startSplash();
    void closeSplash();
    void endSplashThread();

    bool modulePath(std::wstring& path);
    bool moduleFolder(std::wstring& folder);

    bool loadSettings();
    // "Product Code", "Upgrade Code" and "Product Name" of the settings file itself.
    void readProductInformation(FileSettingsSource& file);
    void checkVmLibraryMachine();
    void writeBackJrePath(const std::wstring& folder);

    // Settings paths that depend on this launcher's own state.
    bool settingsFilePath(std::wstring& path);
    std::wstring userSettingsFilePath(const std::wstring& programPath, bool createFolders);
    bool pairSettingsFilePath(std::wstring& path) const;
    std::wstring embeddedSettingsText();

    // The VM's environment and option list.
    void prepareEnvironment();
    bool runtimeRunsModules();
    bool assembleVmOptions();
    void addVersionedParameters(LayeredSettingsSource& settings, std::vector<std::wstring>& working,
                                std::wstring& embedded);
    void addPerUserParameters(std::vector<std::wstring>& taken);
    JavaVersion chosenRuntimeVersion();
    // Class data sharing ("Class Data Sharing=auto"): the archive options for
    // the chosen runtime, and the archive that the VM wrote at its end kept
    // under its final name.
    void addClassDataSharing(const std::vector<std::wstring>& applicationOptions, const std::wstring& classPath,
                             const std::wstring& namedModules);
    void keepWrittenArchive();
    // A VM that ends during its creation after it was given archive options
    // may never start with them: the next start with these inputs adds none.
    void markSharingRefused();
    void addClassPathEntries(const std::wstring& entry, std::wstring& classPath);

    // Hosting the VM: binding its library, creating it, running main.
    bool bindVmLibrary();
    unsigned defaultThreadStackSize();
    bool createVm();
    MainOutcome invokeMainClass();

    // The single-instance channel: the first start founds it, a later one
    // hands its arguments over and waits for the answer.
    bool setUpSingleInstance();
    int awaitFirstInstanceAnswer();
    void closeSingleInstance();

    VmEventListener* vmEventListener = nullptr;
    // The launcher thread. The main thread waits until its work is done and
    // it has said its result, not for its end: a thread's end runs every
    // library's thread-detach code (a millisecond and more under Wine, more
    // with the splash's libraries loaded), which the VM's destruction need
    // not wait for. The destructor waits for the end after that.
    KernelHandle launcherThread;
    KernelHandle launcherDone;
    DWORD launcherResult = 1;
    bool launcherFinished = false;
    KernelHandle splashThread;
    DWORD splashThreadId = 0;
    std::wstring splashScreen;
    std::wstring splashScreenShadow;
    int jvmType = 0;
    std::wstring vmLibraryPath;
    JavaVM* javaVm = nullptr;
    JNIEnv* jniEnv = nullptr;
    std::wstring mainClass;
    // "Main Module": module or module/class, started in the VM's module
    // mode in place of "Main Class". mainClass then becomes the class that
    // main belongs to once it is loaded (the single-instance hand-over
    // looks it up).
    std::wstring mainModule;
    jclass mainModuleClass = nullptr;  // a global reference, once the main module's class is loaded
    bool needsModules = false;  // a main module, a module path or a module option: Java 9 or later
    JavaVersion runtimeVersion;
    JavaVersion minimumVersion;
    JavaVersion maximumVersion;
    std::vector<std::wstring> arguments;
    std::unique_ptr<SplashScreen, SplashScreenDeleter> splashWindow;
    HWND messageOwner = nullptr;
    bool isService = false;
    // Set while the service manager runs this process as its service: no
    // window, no splash, messages to the event log, status reports to the manager.
    ServiceSession* service = nullptr;
    bool jdkPreferred = false;
    bool jrePreferred = false;
    bool favorMode = true;
    bool jrockitAllowed = false;
    bool sunAllowed = true;
    bool ibmAllowed = false;
    bool jrockitPreferred = false;
    bool sunPreferred = true;
    bool ibmPreferred = false;
    std::wstring productName;
    std::wstring productCode;
    std::wstring upgradeCode;
    VmOptionList vmOptions;
    std::vector<std::wstring> preferredVersions;
    std::wstring jrePath;
    std::wstring libraryPath;
    InstanceBlock* instanceBlock = nullptr;
    KernelHandle instanceMapping;
    KernelHandle listenerThread;
    bool isPrimaryInstance = false;
    bool singleInstance = false;
    // A later start: the first instance's process, whose end it watches for.
    KernelHandle firstInstanceProcess;
    std::wstring outputFile;
    std::wstring errorFile;
    bool outputAppend = false;
    bool errorAppend = false;
    std::wstring systemPath;
    std::wstring cmd;
    std::wstring pairProduct;
    bool pairReturnCode = false;
    bool failureCheck = false;
    bool overrideWorkingDir = false;
    unsigned threadStackSize = 0;
    OneShotCall nativeSplashClose;
    KernelHandle startedEvent;
    bool pairProductNeeded = false;
    // "Pair Product ARM64": the native ARM64 launcher that runs the
    // application when the only runtime that fits is an ARM64 one, which
    // neither this build nor its companion can load.
    struct Arm64Companion {
        std::wstring path;
        bool embedded = false;  // named by the embedded settings
        bool needed = false;
    } arm64Companion;
    bool vendorRegistry = false;
    bool useJavaHome = false;
    RuntimeNotFoundSettings runtimeNotFound;
    ClassDataSharingState sharing;
    // The executable carries enciphered settings: a companion it starts is not traced.
    bool settingsEmbedded = false;
    // Which of the traced settings came from the embedded settings: the
    // trace shows none of them, nor a path built from one.
    struct EmbeddedOrigins {
        bool jrePath = false;
        bool mainClass = false;
        bool pairProduct = false;
    } embeddedOrigins;
    static const wchar_t* traced(const std::wstring& setting, bool embedded) {
        return embedded ? L"(embedded)" : setting.c_str();
    }
    CreateJavaVmFunction createJavaVm = nullptr;
    GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgs = nullptr;
    FindClassFromBootLoaderFunction findClassFromBootLoader = nullptr;
};

// The running launcher, for the VM hooks that are called without context.
extern Launcher* currentLauncher;
