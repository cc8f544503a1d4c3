# 32-bit Windows (MinGW-w64, g++-mingw-w64-i686-posix); tests under 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TLX8_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_toolchain.cmake)
