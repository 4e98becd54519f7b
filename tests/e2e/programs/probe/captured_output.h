#pragma once
// The started program's standard output and error, each through a pipe of
// its own that a thread drains, so that a test sees the bytes exactly as the
// program wrote them.
#include <windows.h>

#include <string>

class CapturedStream {
public:
    CapturedStream();
    ~CapturedStream();
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    // The inheritable end for the program; null when no pipe could be made.
    HANDLE writeEnd() const { return writeEnd_; }
    // Drops the probe's own copy of the write end once the program holds it,
    // so that the pipe ends when the program and its children have ended.
    void closeWriteEnd();
    // Waits at most `millis` for the pipe's end, then says what came so far.
    std::string finish(DWORD millis);
    bool contains(const std::string& text);

private:
    static DWORD WINAPI drain(void* self);

    HANDLE readEnd_ = nullptr;
    HANDLE writeEnd_ = nullptr;
    HANDLE thread_ = nullptr;
    CRITICAL_SECTION lock_;
    std::string bytes_;
};

// "0a41..." for the bytes, two lower-case digits each.
std::string hexText(const std::string& bytes);
