#include "vm/class_data_sharing.h"

namespace {

// Dynamic archives came with 13; the VM creates and refreshes its own from 19 on.
constexpr int32_t kFirstDynamicArchive = 13;
constexpr int32_t kFirstAutoCreate = 19;

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

// A -XX flag given as -XX:Name=..., -XX:+Name or -XX:-Name.
bool namesFlag(const std::wstring& option, const wchar_t* name) {
    if (!startsWith(option, L"-XX:")) return false;
    size_t from = option.size() > 4 && (option[4] == L'+' || option[4] == L'-') ? 5 : 4;
    size_t length = std::char_traits<wchar_t>::length(name);
    return option.compare(from, length, name) == 0 && (option.size() == from + length || option[from + length] == L'=');
}

constexpr std::uint64_t kFnvStart = 0xCBF29CE484222325ull;

void addByte(std::uint64_t& hash, unsigned byte) {
    hash ^= byte;
    hash *= 0x100000001B3ull;
}

void addText(std::uint64_t& hash, const std::wstring& text) {
    for (wchar_t unit : text) {
        addByte(hash, static_cast<unsigned>(unit) & 0xFF);
        addByte(hash, (static_cast<unsigned>(unit) >> 8) & 0xFF);
    }
    addByte(hash, 0);  // so that "ab" + "c" and "a" + "bc" differ
}

void addNumber(std::uint64_t& hash, std::uint64_t number) {
    for (int shift = 0; shift < 64; shift += 8) addByte(hash, static_cast<unsigned>(number >> shift) & 0xFF);
}

std::wstring hexDigits(std::uint64_t value) {
    wchar_t text[16];
    for (int i = 15; i >= 0; --i, value >>= 4) text[i] = L"0123456789abcdef"[value & 0xF];
    return std::wstring(text, 16);
}

// What a Windows file name cannot hold becomes "_"; it may not end in a dot
// or a space, and ".." or an empty name would name another folder.
std::wstring safeFileName(const std::wstring& text) {
    static const wchar_t forbidden[] = L"\\/:*?\"<>|";
    std::wstring name;
    for (wchar_t c : text) {
        bool refused =
            c < 0x20 || std::char_traits<wchar_t>::find(forbidden, sizeof forbidden / sizeof *forbidden - 1, c);
        name += refused ? L'_' : c;
    }
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
    return name;
}

const wchar_t kArchivePrefix[] = L"app-";
const wchar_t kArchiveSuffix[] = L".jsa";
// "app-" and the 16 digits of the inputs' hash.
constexpr size_t kStemLength = 4 + 16;
constexpr size_t kSuffixLength = 4;

bool isHexRun(const std::wstring& text, size_t from, size_t count) {
    if (text.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!((text[i] >= L'0' && text[i] <= L'9') || (text[i] >= L'a' && text[i] <= L'f'))) return false;
    return true;
}

// "app-<16 hex digits>.jsa" or "app-<16 hex digits>-<16 hex digits>.jsa".
bool isArchiveName(const std::wstring& name, bool& sized) {
    sized = name.size() == kStemLength + 17 + kSuffixLength;
    if (!sized && name.size() != kStemLength + kSuffixLength) return false;
    return startsWith(name, kArchivePrefix) && isHexRun(name, 4, 16) &&
           name.compare(name.size() - kSuffixLength, kSuffixLength, kArchiveSuffix) == 0 &&
           (!sized || (name[kStemLength] == L'-' && isHexRun(name, kStemLength + 1, 16)));
}

}  // namespace

bool isSharingOption(const std::wstring& option) {
    return startsWith(option, L"-Xshare") || namesFlag(option, L"SharedArchiveFile") ||
           namesFlag(option, L"ArchiveClassesAtExit") || namesFlag(option, L"AutoCreateSharedArchive") ||
           namesFlag(option, L"UseSharedSpaces") || namesFlag(option, L"RecordDynamicDumpInfo") ||
           startsWith(option, L"-javaagent:") || startsWith(option, L"-agentlib:") ||
           startsWith(option, L"-agentpath:") || startsWith(option, L"--patch-module") ||
           // AOTCache, AOTCacheOutput, AOTMode, AOTConfiguration and the like.
           (startsWith(option, L"-XX:") && option.find(L"AOT") != std::wstring::npos);
}

bool hasJarName(const std::wstring& path) {
    if (path.size() < 4) return false;
    const wchar_t* end = path.c_str() + path.size() - 4;
    return end[0] == L'.' && (end[1] | 0x20) == L'j' && (end[2] | 0x20) == L'a' && (end[3] | 0x20) == L'r';
}

SharingChoice chooseClassDataSharing(const SharingFacts& facts, const std::vector<std::wstring>& applicationOptions,
                                     const ClassPathSummary& classPath) {
    SharingChoice choice;
    int32_t major = facts.major;
    if (major <= 0) {
        choice.reason = L"runtime version unknown";
        return choice;
    }
    if (major < kFirstDynamicArchive) {
        choice.reason = L"runtime older than 13";
        return choice;
    }
    for (const std::wstring& option : applicationOptions)
        if (isSharingOption(option)) {
            choice.reason = L"the application's own VM option";
            return choice;
        }
    // A folder on the class path makes the VM refuse to dump, and to start.
    if (classPath.entries == 0 && classPath.moduleJars == 0) {
        choice.reason = L"no class path";
        return choice;
    }
    if (!classPath.allJarFiles) {
        choice.reason = L"a class path entry is no jar file";
        return choice;
    }
    if (!classPath.modulesAllJars) {
        choice.reason = L"a module path entry is neither a jar file nor a folder of jar files";
        return choice;
    }
    if (!facts.baseArchive) {
        choice.reason = L"the runtime has no classes.jsa";
        return choice;
    }
    if (facts.refusedBefore) {
        choice.reason = L"a VM ended during its creation with the options before";
        return choice;
    }
    if (major >= kFirstAutoCreate)
        choice.plan = SharingPlan::autoCreate;
    else
        choice.plan = facts.archiveExists ? SharingPlan::useArchive : SharingPlan::writeAtExit;
    return choice;
}

std::vector<std::wstring> sharingOptions(SharingPlan plan, const std::wstring& archive, const std::wstring& writing) {
    std::vector<std::wstring> options;
    switch (plan) {
    case SharingPlan::none:
        return options;
    case SharingPlan::useArchive:
        options.push_back(L"-XX:SharedArchiveFile=" + archive);
        break;
    case SharingPlan::writeAtExit:
        options.push_back(L"-XX:ArchiveClassesAtExit=" + writing);
        break;
    case SharingPlan::autoCreate:
        options.push_back(L"-XX:+AutoCreateSharedArchive");
        options.push_back(L"-XX:SharedArchiveFile=" + archive);
        break;
    }
    // An archive the VM cannot use falls back to loading classes, and its
    // warnings would land on the program's standard output.
    options.push_back(L"-Xshare:auto");
    options.push_back(L"-Xlog:cds=off");
    options.push_back(L"-Xlog:cds+dynamic=off");
    return options;
}

ArchiveName::ArchiveName(const std::wstring& runtimeHome, const std::wstring& runtimeVersion) : hash_(kFnvStart) {
    addText(hash_, runtimeHome);
    addText(hash_, runtimeVersion);
}

void ArchiveName::addClassPathEntry(const std::wstring& path, std::uint64_t size, std::uint64_t writeTime) {
    addText(hash_, path);
    addNumber(hash_, size);
    addNumber(hash_, writeTime);
}

std::wstring ArchiveName::finish(const std::wstring& launcherVersion) {
    addText(hash_, launcherVersion);
    return kArchivePrefix + hexDigits(hash_) + kArchiveSuffix;
}

std::wstring archiveFolderName(const std::wstring& productName, const std::wstring& productCode,
                               const std::wstring& executablePath) {
    std::wstring name = safeFileName(productName);
    std::wstring code = safeFileName(productCode);
    if (!code.empty()) name = name.empty() ? code : name + L" " + code;
    if (!name.empty()) return name;
    // Paths differ in case only when they name the same file.
    std::wstring folded = executablePath;
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    std::uint64_t hash = kFnvStart;
    addText(hash, folded);
    return L"launcher-" + hexDigits(hash);
}

std::wstring completeArchiveName(const std::wstring& archiveName, std::uint64_t size) {
    return archiveName.substr(0, kStemLength) + L"-" + hexDigits(size) + kArchiveSuffix;
}

std::wstring refusedMarkerName(const std::wstring& archiveName) {
    return archiveName.substr(0, kStemLength) + L".refused";
}

bool writingFileProcess(const std::wstring& name, std::uint32_t& processId) {
    // "app-" + 16 digits + ".jsa." + at least one digit + ".part"
    const size_t digitsFrom = kStemLength + kSuffixLength + 1;
    if (name.size() < digitsFrom + 1 + 5 || !startsWith(name, kArchivePrefix) || !isHexRun(name, 4, 16) ||
        name.compare(kStemLength, kSuffixLength + 1, L".jsa.") != 0 ||
        name.compare(name.size() - 5, 5, L".part") != 0)
        return false;
    std::uint64_t value = 0;
    for (size_t i = digitsFrom; i < name.size() - 5; ++i) {
        if (name[i] < L'0' || name[i] > L'9') return false;
        value = value * 10 + static_cast<unsigned>(name[i] - L'0');
        if (value > 0xFFFFFFFFull) return false;
    }
    processId = static_cast<std::uint32_t>(value);
    return true;
}

ArchiveFileKind archiveFileKind(const std::wstring& name, const std::wstring& archiveName, std::uint64_t size) {
    bool sized = false;
    if (!isArchiveName(name, sized)) return ArchiveFileKind::other;
    if (name.compare(0, kStemLength, archiveName, 0, kStemLength) != 0) return ArchiveFileKind::old;
    if (!sized) return ArchiveFileKind::other;
    return name == completeArchiveName(archiveName, size) ? ArchiveFileKind::complete : ArchiveFileKind::damaged;
}

std::wstring OldArchives::offer(const std::wstring& name, std::uint64_t writeTime) {
    if (count_ < kKept) {
        kept_[count_].name = name;
        kept_[count_++].writeTime = writeTime;
        return std::wstring();
    }
    size_t oldest = 0;
    for (size_t i = 1; i < kKept; ++i)
        if (kept_[i].writeTime < kept_[oldest].writeTime) oldest = i;
    if (writeTime <= kept_[oldest].writeTime) return name;
    std::wstring gone = std::move(kept_[oldest].name);
    kept_[oldest].name = name;
    kept_[oldest].writeTime = writeTime;
    return gone;
}
