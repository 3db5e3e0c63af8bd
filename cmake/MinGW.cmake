# Cross-compiles for Windows with Debian's mingw-w64, its -posix compilers
# (the -win32 ones have no std::thread or std::mutex). 32-bit (i686) unless
# KARVELUNE_MINGW_ARCH says x86_64: the programs are 32-bit and run on every
# Windows; the C library is built in both, since a 64-bit program cannot load
# a 32-bit DLL.
set(KARVELUNE_MINGW_ARCH i686 CACHE STRING "The Windows target: i686 or x86_64")
set_property(CACHE KARVELUNE_MINGW_ARCH PROPERTY STRINGS i686 x86_64)
set(triplet ${KARVELUNE_MINGW_ARCH}-w64-mingw32)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KARVELUNE_MINGW_ARCH})
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${triplet}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${triplet}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
