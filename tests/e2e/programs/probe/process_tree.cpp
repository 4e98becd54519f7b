#include "process_tree.h"

#include <tlhelp32.h>

#include <cstddef>
#include <string>

#include "json_line.h"

namespace {
// Wine starts these on behalf of a program (its desktop, a browser for an
// address); they are not the program's own and may outlive it.
bool isWineHelper(const wchar_t* image) {
    const wchar_t* helpers[] = {L"explorer.exe", L"winebrowser.exe", L"conhost.exe"};
    for (const wchar_t* helper : helpers)
        if (_wcsicmp(image, helper) == 0) return true;
    return false;
}

// A program of the Windows folder: the first process of a Wine session
// starts wineboot, which starts the service manager and its services
// (winedevice, plugplay, rpcss, ...), all of them the program's children by
// their parent ids, and all living on after it. None of them is the
// program's own work, so the probe never waits for one.
bool isSystemProgram(const std::wstring& image) {
    wchar_t windows[MAX_PATH];
    UINT folder = GetWindowsDirectoryW(windows, MAX_PATH);
    if (folder == 0 || folder >= MAX_PATH || image.size() <= folder) return false;
    return _wcsnicmp(image.c_str(), windows, folder) == 0 && image[folder] == L'\\';
}

// The full path of the process's image; false while it has none yet.
bool imagePath(HANDLE process, std::wstring& image) {
    wchar_t buffer[MAX_PATH * 2];
    DWORD length = MAX_PATH * 2;
    if (!QueryFullProcessImageNameW(process, 0, buffer, &length) || length == 0) return false;
    image.assign(buffer, length);
    return true;
}
}  // namespace

ProcessTree::ProcessTree(DWORD rootId, HANDLE rootHandle) {
    members_.push_back({rootId, rootId, rootHandle, false, true, std::wstring()});
}

ProcessTree::~ProcessTree() {
    for (Member& m : members_) CloseHandle(m.handle);
}

bool ProcessTree::knows(DWORD id) const {
    for (const Member& m : members_)
        if (m.id == id) return true;
    return false;
}

void ProcessTree::discoverChildren() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
            if (knows(entry.th32ProcessID) || !knows(entry.th32ParentProcessID)) continue;
            if (isWineHelper(entry.szExeFile)) continue;
            HANDLE handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                                        entry.th32ProcessID);
            if (handle == nullptr) continue;
            members_.push_back({entry.th32ProcessID, entry.th32ParentProcessID, handle, false, false, entry.szExeFile});
        }
        CloseHandle(snapshot);
    }
    judgeNewMembers();
}

// A process that has only just been created (under qemu above all) has no
// image name yet: it is judged once it has one, or once it has ended, when
// it counts as the program's own. Only then is it reported.
void ProcessTree::judgeNewMembers() {
    for (size_t i = 0; i < members_.size();) {
        Member& m = members_[i];
        if (m.judged) {
            ++i;
            continue;
        }
        std::wstring image;
        bool named = imagePath(m.handle, image);
        bool ended = WaitForSingleObject(m.handle, 0) == WAIT_OBJECT_0;
        if (!named && !ended) {
            ++i;
            continue;
        }
        if (named && isSystemProgram(image)) {
            CloseHandle(m.handle);
            members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        m.judged = true;
        if (named && m.exeName.empty()) m.exeName = image.substr(image.find_last_of(L'\\') + 1);
        JsonLine().field("event", "child").field("pid", static_cast<std::uint64_t>(m.id))
            .field("parent", static_cast<std::uint64_t>(m.parent))
            .field("image", m.exeName).emit();
        ++i;
    }
}

void ProcessTree::reportEnded() {
    for (Member& m : members_) {
        if (m.ended || !m.judged || WaitForSingleObject(m.handle, 0) != WAIT_OBJECT_0) continue;
        m.ended = true;
        DWORD code = 0;
        GetExitCodeProcess(m.handle, &code);
        JsonLine().field("event", "exit").field("pid", static_cast<std::uint64_t>(m.id))
            .field("code", static_cast<std::uint64_t>(code)).emit();
    }
}

// Goes by the flag, not the handle: an ended process counts as running until reportEnded has
// printed its exit record.
bool ProcessTree::anyRunning() const {
    for (const Member& m : members_)
        if (!m.ended) return true;
    return false;
}

bool ProcessTree::running(DWORD id) const {
    // Asks the handle itself, so this can already be false while the ended flag is not yet set.
    for (const Member& m : members_)
        if (m.id == id) return WaitForSingleObject(m.handle, 0) == WAIT_TIMEOUT;
    return false;
}

std::vector<DWORD> ProcessTree::ids() const {
    std::vector<DWORD> ids;
    for (const Member& m : members_) ids.push_back(m.id);
    return ids;
}

std::vector<DWORD> ProcessTree::killRunning() {
    std::vector<DWORD> killed;
    for (Member& m : members_) {
        if (m.ended) continue;
        TerminateProcess(m.handle, 1);
        // TerminateProcess returns before the process is gone, hence the wait of up to five
        // seconds. Setting the flag afterwards means reportEnded prints no exit record for it.
        WaitForSingleObject(m.handle, 5000);
        m.ended = true;
        killed.push_back(m.id);
    }
    return killed;
}

void ProcessTree::waitAny(DWORD milliseconds) const {
    std::vector<HANDLE> running;
    for (const Member& m : members_)
        if (!m.ended) running.push_back(m.handle);
    // WaitForMultipleObjects accepts neither zero handles nor more than MAXIMUM_WAIT_OBJECTS;
    // sleeping instead keeps the caller's loop paced.
    if (running.empty() || running.size() > MAXIMUM_WAIT_OBJECTS) {
        Sleep(milliseconds);
        return;
    }
    WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), FALSE, milliseconds);
}
