#pragma once
// A system header in the compiler's eyes, so that the library code expanding
// the __N below is not warned about its empty format texts.
#pragma GCC system_header
// Force-included into the Windows builds. The C++ library ships its string
// classes precompiled whole, exception paths included; instantiating them
// here instead lets the linker keep only the member functions the launcher
// calls.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
// The library's error texts only reach its throwing paths, which end the
// process without a word (src/launcher/lean_runtime.cpp). Each file would
// keep its own copies of them among its constants, so they become empty.
#undef __N
#define __N(msgid) ("")
