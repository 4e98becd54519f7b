// The launcher uses no exceptions. These replace the C++ runtime's throwing
// paths so that none of the unwinding machinery is linked into the
// executable: running out of memory or a broken container invariant ends
// the process, which the launcher accepts.
#include <cstdlib>
#include <new>

namespace {
[[noreturn]] void fail() { std::abort(); }
}

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) fail();
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace std {
void __throw_bad_alloc() { fail(); }
void __throw_bad_array_new_length() { fail(); }
void __throw_length_error(const char*) { fail(); }
void __throw_logic_error(const char*) { fail(); }
void __throw_out_of_range(const char*) { fail(); }
void __throw_out_of_range_fmt(const char*, ...) { fail(); }
void __throw_invalid_argument(const char*) { fail(); }
void __throw_bad_function_call() { fail(); }
}  // namespace std

namespace __gnu_cxx {
void __verbose_terminate_handler() { fail(); }
}
