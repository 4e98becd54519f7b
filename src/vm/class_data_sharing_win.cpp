#include <windows.h>

#include "launcher/launcher.h"
#include "messages/message_format.h"
#include "platform/environment_variable.h"
#include "platform/text_conversion.h"
#include "platform/trace.h"
#include "runtime/vm_library_layout.h"
#include "settings/text_split.h"
#include "vm/class_data_sharing.h"
#include "vm/versioned_parameters.h"
#include "vm/vm_option_text.h"

namespace {

const wchar_t kTraced[] = L"class data sharing: ";

std::uint64_t joined(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

// A file's size, time and attributes from its folder entry: the image
// imports FindFirstFileW already, and every import costs it bytes.
bool findFile(const std::wstring& path, WIN32_FIND_DATAW& data) { return FindHandle(FindFirstFileW(path.c_str(), &data)).valid(); }

// A file goes into the archive's name with its size and write time.
void addToName(ArchiveName& name, const std::wstring& path, const WIN32_FIND_DATAW& data) {
    name.addClassPathEntry(path, joined(data.nFileSizeHigh, data.nFileSizeLow),
                           joined(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime));
}

std::wstring inFolder(const ClassDataSharingState& sharing, const std::wstring& name) {
    std::wstring path = sharing.folder;
    path += L'\\';
    path += name;
    return path;
}

void removeFile(const ClassDataSharingState& sharing, const std::wstring& name, const wchar_t* why) {
    trace({kTraced, L"removes ", name.c_str(), why});
    DeleteFileW(inFolder(sharing, name).c_str());
}

// Whether the process that a file of a VM's writing belongs to has ended:
// one that was killed while its VM wrote left the file behind.
bool processHasEnded(std::uint32_t processId) {
    if (processId == GetCurrentProcessId()) return false;
    KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
}

// Looks through the product's folder: answers the name of the complete
// archive, if there is one, and removes the damaged one, the old ones
// beyond the few kept and the unfinished writes of ended processes. A file
// that another VM has mapped stays until a later start.
std::wstring sortArchives(const ClassDataSharingState& sharing) {
    std::wstring complete;
    OldArchives old;
    WIN32_FIND_DATAW match;
    FindHandle search(FindFirstFileW(inFolder(sharing, L"app-*").c_str(), &match));
    if (!search) return complete;
    do {
        std::uint32_t writer = 0;
        if (writingFileProcess(match.cFileName, writer)) {
            if (processHasEnded(writer)) removeFile(sharing, match.cFileName, L", left by an ended run");
            continue;
        }
        ArchiveFileKind kind =
            archiveFileKind(match.cFileName, sharing.archiveName, joined(match.nFileSizeHigh, match.nFileSizeLow));
        if (kind == ArchiveFileKind::complete) {
            complete = match.cFileName;
        } else if (kind == ArchiveFileKind::damaged) {
            removeFile(sharing, match.cFileName, L", cut short");
        } else if (kind == ArchiveFileKind::old) {
            std::wstring gone =
                old.offer(match.cFileName, joined(match.ftLastWriteTime.dwHighDateTime, match.ftLastWriteTime.dwLowDateTime));
            if (!gone.empty()) removeFile(sharing, gone, L", old");
        }
    } while (FindNextFileW(search.get(), &match));
    return complete;
}

// A module path entry: a jar, or a folder whose entries are all jars; each
// jar goes into the archive's name with its size and time.
void addModulePathEntry(std::wstring entry, ArchiveName& name, ClassPathSummary& summary) {
    WIN32_FIND_DATAW data{};
    while (entry.size() > 3 && entry.back() == L'\\') entry.pop_back();  // a folder is found by its own name
    if (!findFile(entry, data)) {
        summary.modulesAllJars = false;
        return;
    }
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (!hasJarName(entry)) summary.modulesAllJars = false;
        addToName(name, entry, data);
        ++summary.moduleJars;
        return;
    }
    std::wstring folder = entry;
    if (folder.back() != L'\\') folder += L'\\';
    FindHandle search(FindFirstFileW((folder + L'*').c_str(), &data));
    if (!search) return;
    do {
        std::wstring child = data.cFileName;
        if (child == L"." || child == L"..") continue;
        // A folder inside is an exploded module, and so is a class file.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !hasJarName(child)) summary.modulesAllJars = false;
        addToName(name, folder + child, data);
        ++summary.moduleJars;
    } while (FindNextFileW(search.get(), &data));
}

}  // namespace

void Launcher::addClassDataSharing(const std::vector<std::wstring>& applicationOptions, const std::wstring& classPath,
                                   const std::wstring& namedModules) {
    JavaVersion version = chosenRuntimeVersion();
    int32_t major = runtimeMajorOf(version);
    ArchiveName name(runtimeHomeOfLibrary(vmLibraryPath), version.toString());
    ClassPathSummary summary;
    std::vector<std::wstring> entries;
    splitBySeparator(classPath, L";", entries);
    for (std::wstring& entry : entries) {
        if (entry.empty()) continue;
        WIN32_FIND_DATAW data{};
        // A "*" entry is the VM's wildcard: it does not end in ".jar" and adds nothing.
        bool found = findFile(entry, data);
        addToName(name, entry, data);
        ++summary.entries;
        if (!found || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !hasJarName(entry)) summary.allJarFiles = false;
    }
    entries.clear();
    splitBySeparator(namedModules, L";", entries);
    for (const std::wstring& entry : entries) addModulePathEntry(entry, name, summary);
    SharingFacts facts;
    facts.major = major;
    // The runtime's own archive lies beside its VM library.
    std::wstring base = vmLibraryPath.substr(0, vmLibraryPath.rfind(L'\\') + 1);
    base += kBaseArchiveName;
    WIN32_FIND_DATAW found;
    facts.baseArchive = findFile(base, found);
    SharingChoice choice = chooseClassDataSharing(facts, applicationOptions, summary);
    std::wstring module;
    std::wstring local;
    if (choice.plan != SharingPlan::none && (!modulePath(module) || !variableValue(L"LOCALAPPDATA", local) || local.empty()))
        choice = {SharingPlan::none, L"no LOCALAPPDATA"};
    if (choice.plan == SharingPlan::none) {
        trace({kTraced, L"none, ", choice.reason});
        return;
    }
    if (local.back() != L'\\') local += L'\\';
    sharing.folder = local + archiveFolderName(productName, productCode, module);
    sharing.archiveName = name.finish(L"" LAUNCHER_VERSION);
    CreateDirectoryW(sharing.folder.c_str(), nullptr);
    // The VM gets the paths in the code page: a folder that it cannot carry
    // (a user's name in another script) is named in its short form.
    if (!carriedByThreadCodePage(sharing.folder)) sharing.folder = carriableShortPath(sharing.folder);
    facts.refusedBefore = findFile(inFolder(sharing, refusedMarkerName(sharing.archiveName)), found);
    choice = chooseClassDataSharing(facts, applicationOptions, summary);
    if (choice.plan == SharingPlan::none) {
        trace({kTraced, L"none, ", choice.reason});
        return;
    }
    // A VM that cannot write its archive ends the run with an error: a file
    // of this run's own is made first, and is where a VM that writes at its
    // end writes.
    std::wstring writing = inFolder(sharing, sharing.archiveName);
    writing += L'.';
    writing += decimalText(static_cast<int32_t>(GetCurrentProcessId()));
    writing += L".part";
    KernelHandle probe(CreateFileW(writing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) {
        trace({kTraced, L"none, cannot write in ", sharing.folder.c_str()});
        return;
    }
    probe.reset();
    std::wstring complete = sortArchives(sharing);
    facts.archiveExists = !complete.empty();
    choice = chooseClassDataSharing(facts, applicationOptions, summary);
    std::wstring archive = inFolder(sharing, complete.empty() ? sharing.archiveName : complete);
    // The options name the archive that the VM maps or writes.
    sharing.writesAtEnd = choice.plan == SharingPlan::writeAtExit || choice.plan == SharingPlan::autoCreate;
    if (choice.plan == SharingPlan::writeAtExit) sharing.writing = writing;
    else DeleteFileW(writing.c_str());
    sharing.optionsAdded = true;
    for (const std::wstring& option : sharingOptions(choice.plan, archive, writing)) {
        trace({L"VM option ", option.c_str()});
        vmOptions.add(toThreadCodePage(option));
    }
}

void Launcher::keepWrittenArchive() {
    if (sharing.writing.empty()) return;
    std::wstring writing;
    writing.swap(sharing.writing);
    WIN32_FIND_DATAW data;
    std::uint64_t size = 0;
    if (findFile(writing, data)) size = joined(data.nFileSizeHigh, data.nFileSizeLow);
    std::wstring kept = inFolder(sharing, completeArchiveName(sharing.archiveName, size));
    // Another start of the same product may have kept the same archive first.
    if (size != 0 && MoveFileExW(writing.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        trace({kTraced, L"keeps ", kept.c_str()});
        return;
    }
    if (size == 0) trace({kTraced, L"the VM wrote no archive"});
    else if (findFile(kept, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        trace({kTraced, L"cannot keep the archive, a folder has its name: ", kept.c_str()});
    else trace({kTraced, L"cannot keep the archive as ", kept.c_str()});
    DeleteFileW(writing.c_str());
}

void Launcher::markSharingRefused() {
    if (!sharing.optionsAdded) return;
    sharing.optionsAdded = false;
    std::wstring marker = inFolder(sharing, refusedMarkerName(sharing.archiveName));
    KernelHandle(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    trace({kTraced, L"the VM ended during its creation; the next start with these inputs adds no options: ",
           marker.c_str()});
}
