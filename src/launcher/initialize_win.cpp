#include "launcher/launcher.h"
#include "messages/messages.h"
#include "runtime/runtime_folder.h"
#include "runtime/runtime_locator.h"
#include "runtime/runtime_not_found_dialog.h"
#include "runtime/version_requirement.h"
#include "settings/text_split.h"

namespace {
std::wstring withTrailingBackslash(std::wstring folder) {
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}
}  // namespace

bool Launcher::initialize() {
    std::wstring commandLine = GetCommandLineW();
    trimWhitespace(commandLine);
    splitCommandLine(commandLine, arguments);
    if (!arguments.empty()) arguments.erase(arguments.begin());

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

bool Launcher::settleRuntime() {
    std::wstring runtimeHome;
    if (!jrePath.empty()) {
        runtimeHome = withTrailingBackslash(jrePath);
        vmLibraryPath = selectVmLibrary(runtimeHome, jvmType);
        if (!vmLibraryPath.empty()) {
            checkVmLibraryMachine();
            return true;
        }
    }

    if (moduleFolder(runtimeHome)) {
        if (!runtimeHome.empty() && hasJavaDll(runtimeHome)) {
            // the executable's own folder is the runtime
        } else if (!runtimeHome.empty() && hasJavaDll(runtimeHome + L"jre\\")) {
            runtimeHome += L"jre\\";
        } else {
            runtimeHome.clear();
        }
        // No machine check: a runtime shipped beside the launcher is its own.
        vmLibraryPath = selectVmLibrary(runtimeHome, jvmType);
        if (!vmLibraryPath.empty()) return true;
    }

    RuntimeLocator locator(*this);
    if (locator.search(RegistryView::Own, runtimeHome, runtimeVersion) ||
        locator.search(RegistryView::Other, runtimeHome, runtimeVersion)) {
        vmLibraryPath = selectVmLibrary(runtimeHome, jvmType);
        if (!vmLibraryPath.empty()) return true;
    }

    std::wstring message = formatMessage(loadText(jvmType == 1 ? kRuntimeNotFoundServer : kRuntimeNotFound),
                                         {versionRequirementPhrase(minimumVersion, maximumVersion)});

    RuntimeNotFoundDialog dialog(message, jvmType);
    if (dialog.show(GetActiveWindow()) != IDOK) return false;
    vmLibraryPath = dialog.chosenVmLibrary;
    checkVmLibraryMachine();
    writeBackJrePath(dialog.chosenFolder);
    return true;
}
