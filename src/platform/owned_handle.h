#pragma once
// Small owners for Windows handles: each closes its handle exactly once, when
// it goes out of scope or is reset. Movable, never copied.
#include <windows.h>

template <typename Traits>
class Owned {
public:
    using Value = typename Traits::Value;

    Owned() = default;
    explicit Owned(Value value) : value_(value) {}
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : value_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        // The other owner is emptied before the old handle here is closed, so two owners never
        // hold the same one.
        if (this != &other) reset(other.release());
        return *this;
    }

    // Only lends the handle: the owner still closes it, so the caller must not.
    Value get() const { return value_; }
    bool valid() const { return Traits::valid(value_); }
    explicit operator bool() const { return valid(); }

    // For out-parameters of API calls: closes what is held first.
    Value* receive() { reset(); return &value_; }

    // Gives the handle up without closing it; from here on the caller has to.
    Value release() {
        Value v = value_;
        value_ = Traits::none();
        return v;
    }
    // Closes the old handle before storing the new one, so the value passed must not be the one
    // already held.
    void reset(Value value = Traits::none()) {
        if (Traits::valid(value_)) Traits::close(value_);
        value_ = value;
    }

private:
    Value value_ = Traits::none();
};

struct KernelHandleTraits {
    using Value = HANDLE;
    static Value none() { return nullptr; }
    // Both count as empty because the API is divided: CreateFileW fails with INVALID_HANDLE_VALUE,
    // CreateEventW and CreateThread with null.
    static bool valid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
    static void close(Value v) { CloseHandle(v); }
};
struct FindHandleTraits {
    using Value = HANDLE;
    static Value none() { return INVALID_HANDLE_VALUE; }
    static bool valid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
    // Search handles come from FindFirstFileW and must not go to CloseHandle.
    static void close(Value v) { FindClose(v); }
};
struct RegistryKeyTraits {
    using Value = HKEY;
    static Value none() { return nullptr; }
    static bool valid(Value v) { return v != nullptr; }
    static void close(Value v) { RegCloseKey(v); }
};
struct MappedViewTraits {
    using Value = void*;
    static Value none() { return nullptr; }
    static bool valid(Value v) { return v != nullptr; }
    static void close(Value v) { UnmapViewOfFile(v); }
};
struct LibraryTraits {
    using Value = HMODULE;
    static Value none() { return nullptr; }
    static bool valid(Value v) { return v != nullptr; }
    static void close(Value v) { FreeLibrary(v); }
};

struct EnvironmentStringsTraits {
    using Value = wchar_t*;
    static Value none() { return nullptr; }
    static bool valid(Value v) { return v != nullptr; }
    static void close(Value v) { FreeEnvironmentStringsW(v); }
};

// The service manager and its services.
struct ServiceHandleTraits {
    using Value = SC_HANDLE;
    static Value none() { return nullptr; }
    static bool valid(Value v) { return v != nullptr; }
    static void close(Value v) { CloseServiceHandle(v); }
};
struct EventSourceTraits {
    using Value = HANDLE;
    static Value none() { return nullptr; }
    static bool valid(Value v) { return v != nullptr; }
    static void close(Value v) { DeregisterEventSource(v); }
};

using KernelHandle = Owned<KernelHandleTraits>;   // threads, events, files, mappings
using FindHandle = Owned<FindHandleTraits>;
using RegistryKey = Owned<RegistryKeyTraits>;
using MappedView = Owned<MappedViewTraits>;
using LoadedLibrary = Owned<LibraryTraits>;
using EnvironmentStrings = Owned<EnvironmentStringsTraits>;
using ServiceHandle = Owned<ServiceHandleTraits>;
using EventSource = Owned<EventSourceTraits>;
