# Linux on 32-bit ARM with hardware floating point (Debian's armhf); tests
# under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TLX8_CROSS_TRIPLET arm-linux-gnueabihf)
set(TLX8_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross_toolchain.cmake)
