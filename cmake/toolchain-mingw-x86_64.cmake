# 64-bit Windows (MinGW-w64, g++-mingw-w64-x86-64-posix); tests under 64-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TLX8_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_toolchain.cmake)
