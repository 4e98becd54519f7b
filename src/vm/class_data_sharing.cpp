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
    std::wstring rest = option.substr(4);
    if (!rest.empty() && (rest[0] == L'+' || rest[0] == L'-')) rest.erase(0, 1);
    size_t length = std::char_traits<wchar_t>::length(name);
    return rest.compare(0, length, name) == 0 && (rest.size() == length || rest[length] == L'=');
}

class Fnv64 {
public:
    void add(const std::wstring& text) {
        for (wchar_t unit : text) {
            addByte(static_cast<unsigned>(unit) & 0xFF);
            addByte((static_cast<unsigned>(unit) >> 8) & 0xFF);
        }
        addByte(0);  // so that "ab" + "c" and "a" + "bc" differ
    }
    void add(std::uint64_t number) {
        for (int shift = 0; shift < 64; shift += 8) addByte(static_cast<unsigned>(number >> shift) & 0xFF);
    }
    std::uint64_t value() const { return value_; }

private:
    void addByte(unsigned byte) {
        value_ ^= byte;
        value_ *= 0x100000001B3ull;
    }
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

std::wstring hexDigits(std::uint64_t value) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (int shift = 60; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    return text;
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

}  // namespace

bool isSharingOption(const std::wstring& option) {
    return startsWith(option, L"-Xshare") || namesFlag(option, L"SharedArchiveFile") ||
           namesFlag(option, L"ArchiveClassesAtExit") || namesFlag(option, L"AutoCreateSharedArchive") ||
           (startsWith(option, L"-XX:") && (option.find(L"AOTCache") != std::wstring::npos ||
                                            option.find(L"AOTMode") != std::wstring::npos ||
                                            option.find(L"AOTConfiguration") != std::wstring::npos));
}

SharingChoice chooseClassDataSharing(int32_t major, const std::vector<std::wstring>& applicationOptions,
                                     const std::vector<ClassPathFileFacts>& classPath, bool archiveExists) {
    SharingChoice choice;
    if (major <= 0) {
        choice.reason = L"the runtime's version is unknown";
        return choice;
    }
    if (major < kFirstDynamicArchive) {
        choice.reason = L"the runtime is older than 13";
        return choice;
    }
    for (const std::wstring& option : applicationOptions)
        if (isSharingOption(option)) {
            choice.reason = L"the application's own VM options choose it";
            return choice;
        }
    // A folder on the class path makes the VM refuse to dump, and to start.
    if (classPath.empty()) {
        choice.reason = L"the class path is empty";
        return choice;
    }
    for (const ClassPathFileFacts& entry : classPath)
        if (!entry.isJarFile) {
            choice.reason = L"a class path entry is not a jar file";
            return choice;
        }
    if (major >= kFirstAutoCreate)
        choice.plan = SharingPlan::autoCreate;
    else
        choice.plan = archiveExists ? SharingPlan::useArchive : SharingPlan::writeAtExit;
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

std::wstring archiveFileName(const std::wstring& runtimeHome, const std::wstring& runtimeVersion,
                             const std::vector<ClassPathFileFacts>& classPath, const std::wstring& launcherVersion) {
    Fnv64 hash;
    hash.add(runtimeHome);
    hash.add(runtimeVersion);
    for (const ClassPathFileFacts& entry : classPath) {
        hash.add(entry.path);
        hash.add(entry.size);
        hash.add(entry.writeTime);
    }
    hash.add(launcherVersion);
    return kArchivePrefix + hexDigits(hash.value()) + kArchiveSuffix;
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
    Fnv64 hash;
    hash.add(folded);
    return L"launcher-" + hexDigits(hash.value());
}

std::vector<std::wstring> staleArchives(const std::vector<ArchiveFile>& names, const std::wstring& current,
                                        size_t keep) {
    const size_t prefix = sizeof kArchivePrefix / sizeof kArchivePrefix[0] - 1;
    const size_t suffix = sizeof kArchiveSuffix / sizeof kArchiveSuffix[0] - 1;
    std::vector<const ArchiveFile*> old;
    for (const ArchiveFile& file : names) {
        const std::wstring& name = file.name;
        bool ours = name.size() == prefix + 16 + suffix && startsWith(name, kArchivePrefix) &&
                    name.compare(prefix + 16, suffix, kArchiveSuffix) == 0;
        for (size_t i = prefix; ours && i < prefix + 16; ++i)
            ours = (name[i] >= L'0' && name[i] <= L'9') || (name[i] >= L'a' && name[i] <= L'f');
        if (ours && name != current) old.push_back(&file);
    }
    // The newest `keep` stay: a few runtimes or versions used in turn keep theirs.
    std::vector<std::wstring> stale;
    for (const ArchiveFile* file : old) {
        size_t newer = 0;
        for (const ArchiveFile* other : old)
            if (other->writeTime > file->writeTime || (other->writeTime == file->writeTime && other->name > file->name))
                ++newer;
        if (newer >= keep) stale.push_back(file->name);
    }
    return stale;
}
