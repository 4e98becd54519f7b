// What the ARM64 toolchain (clang and lld without a C++ or compiler runtime
// library for this target) leaves out and the launcher's code needs. The
// C++ library's throwing paths are replaced in launcher/lean_runtime.cpp for
// every build; these are the rest.
#include <cstdlib>

// A function whose frame is larger than a page calls this first, with the
// frame's size in 16-byte units in x15, so that each page of the new frame
// is touched in order and the stack's guard page moves down. Only x16 and
// x17 may change.
asm(R"(
    .text
    .globl __chkstk
    .p2align 2
__chkstk:
    lsl  x16, x15, #4
    mov  x17, sp
1:
    sub  x17, x17, #4096
    subs x16, x16, #4096
    ldr  xzr, [x17]
    b.gt 1b
    ret
)");

// Called only through a broken object whose pure virtual function has no
// body: nothing to do but end.
extern "C" void __cxa_pure_virtual() { std::abort(); }
