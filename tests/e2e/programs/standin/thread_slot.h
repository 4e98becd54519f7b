#pragma once
// A per-thread pointer of the stand-in's own. C++ thread_local and guarded
// statics would tie the DLLs to the threads library, which leaves an
// exception handler registered behind an unloaded DLL; a TLS index does not.
#include <windows.h>

class ThreadSlot {
public:
    ThreadSlot() : index_(TlsAlloc()) {}
    ~ThreadSlot() { TlsFree(index_); }
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    void* get() const { return TlsGetValue(index_); }
    void set(void* value) const { TlsSetValue(index_, value); }

private:
    DWORD index_;
};
