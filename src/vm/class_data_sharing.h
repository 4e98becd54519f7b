#pragma once
// Class data sharing that the launcher manages ("Class Data Sharing" auto):
// which archive options a runtime gets by its major version, when the
// application's own choice or its class path rules them out, and the
// archive's name, which changes with everything that makes a runtime refuse
// an archive.
#include <cstdint>
#include <string>
#include <vector>

// What the launcher knows of one class path entry.
struct ClassPathFileFacts {
    std::wstring path;
    bool isJarFile = false;       // a regular file whose name ends in ".jar" (any case)
    std::uint64_t size = 0;
    std::uint64_t writeTime = 0;  // in the file system's own units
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

// The choice for a runtime of major version `major` (0 when unknown), the
// application's own VM options, its class path and whether the archive
// already exists.
SharingChoice chooseClassDataSharing(int32_t major, const std::vector<std::wstring>& applicationOptions,
                                     const std::vector<ClassPathFileFacts>& classPath, bool archiveExists);

// Whether an option of the application's makes its own class data sharing
// choice: -Xshare, SharedArchiveFile, ArchiveClassesAtExit,
// AutoCreateSharedArchive or an AOT option.
bool isSharingOption(const std::wstring& option);

// The options of a plan. `archive` is the archive's final path; a VM that
// writes at its end writes to `writing`, which the launcher renames to
// `archive` once the VM is done, so that no start maps a half-written file.
// The runtime's own messages about archives are kept off the program's
// standard output.
std::vector<std::wstring> sharingOptions(SharingPlan plan, const std::wstring& archive, const std::wstring& writing);

// The folder, under the user's local application data, that holds one
// product's archives: "<Product Name>", with " <Product Code>" when there is
// one, each made safe as a file name; "launcher-<16 hex digits>" from the
// executable's path (any case) when both are empty.
std::wstring archiveFolderName(const std::wstring& productName, const std::wstring& productCode,
                               const std::wstring& executablePath);

// "app-<16 hex digits>.jsa": a name that changes with the runtime's home and
// version, every class path entry with its size and write time, and the
// launcher's own version.
std::wstring archiveFileName(const std::wstring& runtimeHome, const std::wstring& runtimeVersion,
                             const std::vector<ClassPathFileFacts>& classPath, const std::wstring& launcherVersion);

// The archives of a folder's listing that are old ones of this product
// ("app-*.jsa" but `current`), to remove beyond the newest `keep`; `names`
// with their write times, any order.
struct ArchiveFile {
    std::wstring name;
    std::uint64_t writeTime = 0;
};
std::vector<std::wstring> staleArchives(const std::vector<ArchiveFile>& names, const std::wstring& current, size_t keep);
