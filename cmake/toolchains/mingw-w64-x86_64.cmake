# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix thread model).
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELLARO_MINGW_TRIPLE x86_64-w64-mingw32)
# The -posix variants explicitly: with the -win32 ones installed too, the plain names may point
# there, and std::thread does not compile against them.
set(CMAKE_C_COMPILER ${ZELLARO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELLARO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELLARO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELLARO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Fully static: without -static the runtime still imports libwinpthread-1.dll, which a Windows
# machine does not have.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs are .exe files: list their cases when ctest runs, under Wine, not while building.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
