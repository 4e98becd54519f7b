#pragma once
// The started process and every process it starts in turn (a launcher may
// hand over to a companion launcher whose boxes count as well).
#include <windows.h>

#include <vector>

class ProcessTree {
public:
    ProcessTree(DWORD rootId, HANDLE rootHandle);
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    // Adds the processes whose parent is a known one.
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
        HANDLE handle;
        bool ended;
    };
    bool knows(DWORD id) const;
    std::vector<Member> members_;
};
