/*
 * Follows a process and its descendants by polling. discoverChildren adds processes whose parent
 * is already in members_, each with an open handle, and reportEnded turns signalled handles into
 * exit records and sets the ended flag that anyRunning, waitAny and killRunning go by. Members
 * stay in the list after they end, so a child can still be found once its parent is gone, and the
 * open handles keep Windows from giving their ids to new processes.
 */
#include "process_tree.h"

#include <tlhelp32.h>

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
}  // namespace

// Takes over rootHandle: the destructor closes it, so the caller must not.
ProcessTree::ProcessTree(DWORD rootId, HANDLE rootHandle) { members_.push_back({rootId, rootHandle, false}); }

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
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // One pass adds a grandchild only if its parent comes earlier in the snapshot; otherwise
        // the next call finds it.
        if (knows(entry.th32ProcessID) || !knows(entry.th32ParentProcessID)) continue;
        // A skipped helper never becomes known, so processes it starts are not followed either.
        if (isWineHelper(entry.szExeFile)) continue;
        HANDLE handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                                    entry.th32ProcessID);
        if (handle == nullptr) continue;
        members_.push_back({entry.th32ProcessID, handle, false});
        JsonLine().field("event", "child").field("pid", static_cast<std::uint64_t>(entry.th32ProcessID))
            .field("parent", static_cast<std::uint64_t>(entry.th32ParentProcessID))
            .field("image", std::wstring(entry.szExeFile)).emit();
    }
    CloseHandle(snapshot);
}

void ProcessTree::reportEnded() {
    for (Member& m : members_) {
        // A zero timeout only polls the handle. The flag ensures that an exit is printed once.
        if (m.ended || WaitForSingleObject(m.handle, 0) != WAIT_OBJECT_0) continue;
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
