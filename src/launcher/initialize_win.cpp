#include "launcher/launcher.h"
#include "messages/messages.h"
#include "platform/console_output.h"
#include "platform/trace.h"
#include "runtime/download_address.h"
#include "runtime/candidate_trace.h"
#include "runtime/runtime_folder.h"
#include "runtime/own_platform.h"
#include "runtime/runtime_locator.h"
#include "runtime/runtime_not_found_dialog.h"
#include "runtime/version_requirement.h"
#include "service/service_session.h"
#include "settings/text_split.h"
#include "vm/versioned_parameters.h"

namespace {
const wchar_t kNoVmLibrary[] = L"no VM library of the JVM Type";

std::wstring withTrailingBackslash(std::wstring folder) {
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}
}  // namespace

bool Launcher::initialize() {
    startTrace();
    if (isTracing()) {
        std::wstring self;
        modulePath(self);
        trace({L"launcher ", self.c_str(), L" build " LAUNCHER_BUILD_NAME L" " LAUNCHER_VERSION});
    }
    std::wstring commandLine = GetCommandLineW();
    trimWhitespace(commandLine);
    splitCommandLine(commandLine, arguments);
    if (!arguments.empty()) arguments.erase(arguments.begin());
    if (service != nullptr)
        for (const std::wstring& parameter : service->startParameters()) arguments.push_back(parameter);

    if (!loadSettings()) return false;
    if (!setUpSingleInstance()) return false;
    // A later start has handed its arguments over; run only waits for the answer.
    if (singleInstance && !isPrimaryInstance) return true;

    if (overrideWorkingDir) {
        // With its backslash: a launcher at a drive root works in "C:\",
        // not in whatever folder the drive-relative "C:" stands for.
        std::wstring folder;
        if (moduleFolder(folder) && !folder.empty()) SetCurrentDirectoryW(folder.c_str());
    }
    return settleRuntime();
}

// The runtime of this build or of its "Pair Product"; with forArm64Companion
// once more, for an ARM64 runtime that only the "Pair Product ARM64"
// companion can run, when none of those fits.
bool Launcher::findRuntime(bool forArm64Companion) {
    if (forArm64Companion) {
        if (arm64Companion.path.empty() || kOwnMachine == kMachineArm64) return false;
        trace({L"no runtime for this build: an ARM64 one for Pair Product ARM64"});
    }
    auto verdictFor = [forArm64Companion](const std::wstring& library) {
        return forArm64Companion ? notArm64Verdict(library) : foreignMachineVerdict(library);
    };
    auto found = [this, forArm64Companion] {
        if (forArm64Companion) {
            pairProductNeeded = false;
            arm64Companion.needed = true;
        }
        return true;
    };
    std::wstring runtimeHome;
    if (!jrePath.empty()) {
        runtimeHome = withTrailingBackslash(jrePath);
        vmLibraryPath = selectVmLibrary(runtimeHome, jvmType);
        const wchar_t* verdict = vmLibraryPath.empty() ? kNoVmLibrary : verdictFor(vmLibraryPath);
        if (verdict != nullptr) vmLibraryPath.clear();
        traceCandidate(L"JRE Path", std::wstring(), traced(runtimeHome, embeddedOrigins.jrePath), nullptr, verdict);
        if (!vmLibraryPath.empty()) {
            checkVmLibraryMachine();
            return found();
        }
    }
    if (moduleFolder(runtimeHome)) {
        if (!runtimeHome.empty() && hasJavaDll(runtimeHome)) {
            // the executable's own folder is the runtime
        } else if (!runtimeHome.empty() && hasJavaDll(runtimeHome + L"jre\\")) {
            runtimeHome += L"jre\\";
        } else {
            traceCandidate(L"own folder", std::wstring(), runtimeHome, nullptr, L"no bin\\java.dll, nor in jre\\");
            runtimeHome.clear();
        }
        // Taken as the launcher's own whatever its machine, unless no build
        // of it could load it.
        vmLibraryPath = selectVmLibrary(runtimeHome, jvmType);
        const wchar_t* verdict = vmLibraryPath.empty() ? kNoVmLibrary : verdictFor(vmLibraryPath);
        if (verdict != nullptr) vmLibraryPath.clear();
        if (!runtimeHome.empty()) traceCandidate(L"own folder", std::wstring(), runtimeHome, nullptr, verdict);
        if (!vmLibraryPath.empty()) return found();
    }

    RuntimeLocator locator(*this, forArm64Companion);
    bool registered = locator.search(RegistryView::Own, runtimeHome, runtimeVersion) ||
                      locator.search(RegistryView::Other, runtimeHome, runtimeVersion);
    if (registered || locator.searchJavaHome(runtimeHome, runtimeVersion)) {
        vmLibraryPath = selectVmLibrary(runtimeHome, jvmType);
        if (!vmLibraryPath.empty()) return found();
    }
    return false;
}

bool Launcher::settleRuntime() {
    if (findRuntime(false) || findRuntime(true)) return true;

    std::wstring message = formatMessage(loadText(jvmType == 1 ? kRuntimeNotFoundServer : kRuntimeNotFound),
                                         {versionRequirementPhrase(minimumVersion, maximumVersion)});

    std::wstring builtInAddress = builtInAddressFor(loadText(kDownloadAddress), runtimeMajorOf(minimumVersion));
    const std::wstring& address = chooseDownloadAddress(runtimeNotFound.downloadUrl, builtInAddress);
    if (service != nullptr) {
        // Nobody could answer the dialog: what it would say goes to the event log.
        service->log(message + L"\r\n" + address);
        trace({L"dialog 201 written to the event log"});
        return false;
    }
    if (isConsoleImage()) {
        // What the dialog would say, with its link as a line of its own.
        message += L"\r\n";
        message += address;
        message += L"\r\n";
        writeStandardError(message);
        trace({L"dialog 201 written to standard error"});
        return false;
    }
    RuntimeNotFoundDialog dialog(message, address, jvmType);
    trace({L"dialog 201 shown"});
    if (dialog.show(GetActiveWindow()) != IDOK) return false;
    trace({L"dialog 201 folder ", dialog.chosenFolder.c_str()});
    vmLibraryPath = dialog.chosenVmLibrary;
    checkVmLibraryMachine();
    writeBackJrePath(dialog.chosenFolder);
    return true;
}
