# Windows on ARM: clang and lld from Debian's LLVM 14. Debian ships neither a
# C++ library nor import libraries for this target: the build uses the
# mingw-w64 headers, the x86_64 libstdc++ headers (templates only; what the
# library would have compiled is provided in src/platform/arm64_runtime.cpp
# and src/launcher/lean_runtime.cpp) and import libraries made at configure
# time from the x86_64 ones (make-arm64-import-libraries.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(LAUNCHER_TRIPLET aarch64-w64-mingw32)

set(CMAKE_C_COMPILER   clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET   ${LAUNCHER_TRIPLET})
set(CMAKE_CXX_COMPILER_TARGET ${LAUNCHER_TRIPLET})
set(CMAKE_RC_COMPILER  llvm-windres-14)
set(CMAKE_AR     /usr/bin/llvm-ar-14)
set(CMAKE_RANLIB /usr/bin/llvm-ranlib-14)

set(libstdcxx_headers /usr/lib/gcc/x86_64-w64-mingw32/12-win32/include/c++)
# Include folders that survive a CMAKE_CXX_FLAGS of the caller's (the package
# script sets its own); -nostdinc++ comes with the compile options.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES /usr/share/mingw-w64/include)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${libstdcxx_headers} ${libstdcxx_headers}/x86_64-w64-mingw32
    /usr/share/mingw-w64/include)
# llvm-windres does not carry the scripts' code_page pragma into the files
# they include: the texts are UTF-8 throughout.
set(CMAKE_RC_FLAGS_INIT "--target=${LAUNCHER_TRIPLET} --codepage=65001 --preprocessor-arg=-I/usr/share/mingw-w64/include")
# No start-up files, no default libraries: what an image links is named.
# lld reserves 1 MB of stack for the main thread where GNU ld reserves 2 MB:
# the images ask for the same as the other builds'.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -nostartfiles -nostdlib -Wl,--stack,2097152")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -nostartfiles -nostdlib")
# Nothing links before the import libraries exist.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
