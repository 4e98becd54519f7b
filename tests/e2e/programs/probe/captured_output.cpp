#include "captured_output.h"

CapturedStream::CapturedStream() {
    InitializeCriticalSection(&lock_);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&readEnd_, &writeEnd_, &inherit, 0)) {
        readEnd_ = writeEnd_ = nullptr;
        return;
    }
    // Only the write end goes to the program.
    SetHandleInformation(readEnd_, HANDLE_FLAG_INHERIT, 0);
    thread_ = CreateThread(nullptr, 0, &drain, this, 0, nullptr);
}

CapturedStream::~CapturedStream() {
    closeWriteEnd();
    if (thread_ != nullptr) {
        // A grandchild that still holds the pipe would keep the thread reading.
        if (WaitForSingleObject(thread_, 2000) != WAIT_OBJECT_0) TerminateThread(thread_, 1);
        CloseHandle(thread_);
    }
    if (readEnd_ != nullptr) CloseHandle(readEnd_);
    DeleteCriticalSection(&lock_);
}

void CapturedStream::closeWriteEnd() {
    if (writeEnd_ != nullptr) CloseHandle(writeEnd_);
    writeEnd_ = nullptr;
}

DWORD WINAPI CapturedStream::drain(void* self) {
    auto* stream = static_cast<CapturedStream*>(self);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(stream->readEnd_, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        EnterCriticalSection(&stream->lock_);
        stream->bytes_.append(buffer, read);
        LeaveCriticalSection(&stream->lock_);
    }
    return 0;
}

std::string CapturedStream::finish(DWORD millis) {
    closeWriteEnd();
    if (thread_ != nullptr) WaitForSingleObject(thread_, millis);
    EnterCriticalSection(&lock_);
    std::string bytes = bytes_;
    LeaveCriticalSection(&lock_);
    return bytes;
}

bool CapturedStream::contains(const std::string& text) {
    EnterCriticalSection(&lock_);
    bool found = bytes_.find(text) != std::string::npos;
    LeaveCriticalSection(&lock_);
    return found;
}

std::string hexText(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}
