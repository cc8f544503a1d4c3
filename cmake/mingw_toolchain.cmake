# Cross build for Windows with Debian's MinGW-w64 (packages
# g++-mingw-w64-i686-posix, g++-mingw-w64-x86-64-posix): KorvoTLX8.dll and
# KorvoUsbHid.dll, and the tests as Windows programs that run under Wine.
# Included by the toolchain file of each processor, which sets
# CMAKE_SYSTEM_PROCESSOR and TLX8_MINGW_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: GCC 12's win32 model has no std::mutex or
# std::condition_variable, which the simulated HID layer needs.
set(CMAKE_C_COMPILER ${TLX8_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TLX8_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TLX8_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW-w64 tree only; programs run on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TLX8_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and libwinpthread are linked into every module, so that
# the DLLs need no MinGW runtime DLL beside them: only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
