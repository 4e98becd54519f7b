#pragma once
// Class data sharing that the launcher manages ("Class Data Sharing" auto):
// which archive options a runtime gets by its major version, when the
// application's own choice or its class path rules them out, and the
// archive's name, which changes with everything that makes a runtime refuse
// an archive.
#include <cstdint>
#include <string>
#include <vector>

// Whether a path's name ends in ".jar", in any case.
bool hasJarName(const std::wstring& path);

// The class path as a whole: the VM refuses to write an archive for one that
// holds a folder.
struct ClassPathSummary {
    size_t entries = 0;
    bool allJarFiles = true;
    // The module path: its jar files (those of a folder each counted), and
    // whether it holds anything else (an exploded module), for which the
    // VM refuses to start with the archive options.
    size_t moduleJars = 0;
    bool modulesAllJars = true;
};

enum class SharingPlan {
    none,          // nothing is added
    useArchive,    // 13 to 18, the archive is there: map it
    writeAtExit,   // 13 to 18, no archive yet: the VM writes one at its end
    autoCreate,    // 19 and later: the VM maps the archive and makes it anew when it is missing or stale
};

struct SharingChoice {
    SharingPlan plan = SharingPlan::none;
    // Why nothing is added, for the trace; null when a plan was chosen.
    const wchar_t* reason = nullptr;
};

// What the choice depends on besides the options and the class path.
struct SharingFacts {
    int32_t major = 0;           // the runtime's major version, 0 when unknown
    bool baseArchive = true;     // the runtime's own archive lies beside its VM library
    bool refusedBefore = false;  // a VM with these inputs ended during its creation with the options
    bool archiveExists = false;  // the launcher's archive for these inputs is kept
};

// The choice for the runtime, the application's own VM options and its
// class path. A VM that cannot dump ends the process as it starts, so
// whatever makes it refuse to dump adds nothing.
SharingChoice chooseClassDataSharing(const SharingFacts& facts, const std::vector<std::wstring>& applicationOptions,
                                     const ClassPathSummary& classPath);

// Whether an option of the application's makes its own class data sharing
// choice: -Xshare, SharedArchiveFile, ArchiveClassesAtExit,
// AutoCreateSharedArchive, UseSharedSpaces, RecordDynamicDumpInfo or an AOT
// option; or one with which a VM refuses to dump: a Java or native agent,
// or a patched module.
bool isSharingOption(const std::wstring& option);

// The runtime's own archive, in the folder of its VM library; without it a
// VM cannot write or map a dynamic archive.
constexpr wchar_t kBaseArchiveName[] = L"classes.jsa";

// The options of a plan. `archive` is the archive's path; a VM that writes at
// its end writes to `writing`, which the launcher renames once the VM is
// done, so that no start maps a half-written file. The runtime's own
// messages about archives are kept off the program's standard output.
std::vector<std::wstring> sharingOptions(SharingPlan plan, const std::wstring& archive, const std::wstring& writing);

// The folder, under the user's local application data, that holds one
// product's archives: "<Product Name>", with " <Product Code>" when there is
// one, each made safe as a file name; "launcher-<16 hex digits>" from the
// executable's path (any case) when both are empty.
std::wstring archiveFolderName(const std::wstring& productName, const std::wstring& productCode,
                               const std::wstring& executablePath);

// "app-<16 hex digits>.jsa": a name that changes with the runtime's home and
// version, every class path entry with its size and write time (in the file
// system's own units), and the launcher's own version, given in that order.
class ArchiveName {
public:
    ArchiveName(const std::wstring& runtimeHome, const std::wstring& runtimeVersion);
    void addClassPathEntry(const std::wstring& path, std::uint64_t size, std::uint64_t writeTime);
    std::wstring finish(const std::wstring& launcherVersion);

private:
    std::uint64_t hash_;
};

// An archive that a VM wrote at its end is kept under its name with its size
// in hex digits: "app-<16 hex digits>-<16 hex digits>.jsa". A file cut short
// since (a full disk, a copy broken off) no longer matches its name and is
// never given to a runtime: mapping a truncated archive crashes the VM.
std::wstring completeArchiveName(const std::wstring& archiveName, std::uint64_t size);

// "app-<16 hex digits>.refused": left where the archives go when a VM given
// the archive options for these inputs ended during its creation.
std::wstring refusedMarkerName(const std::wstring& archiveName);

// The process id in the name of a file that a VM was to write its archive
// to, "app-<16 hex digits>.jsa.<decimal digits>.part"; false for any other
// name.
bool writingFileProcess(const std::wstring& name, std::uint32_t& processId);

// What a file of the product's folder is to the archive `archiveName`.
enum class ArchiveFileKind {
    other,     // not an archive the launcher keeps, or the one a VM of 19 and later keeps itself
    complete,  // this archive, as large as when it was kept
    damaged,   // this archive, with another size: removed
    old,       // an archive for other inputs
};
ArchiveFileKind archiveFileKind(const std::wstring& name, const std::wstring& archiveName, std::uint64_t size);

// Of the old archives, offered one by one, the newest few stay (a few
// runtimes or versions used in turn keep theirs); each offer answers the
// name that is to go now, or an empty text.
class OldArchives {
public:
    static constexpr size_t kKept = 3;
    std::wstring offer(const std::wstring& name, std::uint64_t writeTime);

private:
    struct Kept {
        std::wstring name;
        std::uint64_t writeTime = 0;
    };
    Kept kept_[kKept];
    size_t count_ = 0;
};

// What the launcher keeps of class data sharing for one run.
struct ClassDataSharingState {
    std::wstring folder;        // the product's archive folder
    std::wstring archiveName;   // "app-<16 hex digits>.jsa"
    std::wstring writing;       // where the VM writes at its end, until the archive is kept
    bool writesAtEnd = false;   // the VM's end may write an archive
    bool optionsAdded = false;  // the VM was given archive options
};
