# Linux on 64-bit ARM (Debian's arm64); tests under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TLX8_CROSS_TRIPLET aarch64-linux-gnu)
set(TLX8_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross_toolchain.cmake)
