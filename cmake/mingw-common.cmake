# The posix thread model: GoogleTest needs std::thread and std::mutex for the
# Windows test executable, and one compiler serves the whole build tree.
set(CMAKE_C_COMPILER   ${LAUNCHER_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LAUNCHER_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${LAUNCHER_TRIPLET}-windres)
set(CMAKE_OBJDUMP      ${LAUNCHER_TRIPLET}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${LAUNCHER_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
