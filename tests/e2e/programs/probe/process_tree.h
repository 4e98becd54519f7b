#pragma once
// The started process and every process it starts in turn (a launcher may
// hand over to a companion launcher whose boxes count as well).
#include <windows.h>

#include <string>
#include <vector>

class ProcessTree {
public:
    ProcessTree(DWORD rootId, HANDLE rootHandle);
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    // Adds the processes whose parent is a known one, except Wine's helpers
    // and programs of the Windows folder (Wine's services among them).
    void discoverChildren();
    // Prints an "exit" record for each process that has ended since the last call.
    void reportEnded();
    bool anyRunning() const;
    // The process with this id has not ended yet (false for unknown ids).
    bool running(DWORD id) const;
    // Ids of all processes seen so far, ended ones included.
    std::vector<DWORD> ids() const;
    // Ends every process still running and returns their ids.
    std::vector<DWORD> killRunning();
    // Waits until a process ends or the time is up.
    void waitAny(DWORD milliseconds) const;

private:
    struct Member {
        DWORD id;
        DWORD parent;
        HANDLE handle;
        bool ended;
        bool judged;  // known to be the program's own, and reported as a child
        std::wstring exeName;
    };
    bool knows(DWORD id) const;
    void judgeNewMembers();
    std::vector<Member> members_;
};
