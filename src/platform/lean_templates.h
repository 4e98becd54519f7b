#pragma once
// Force-included into the Windows builds. The C++ library ships its string
// classes precompiled whole, exception paths included; instantiating them
// here instead lets the linker keep only the member functions the launcher
// calls.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
