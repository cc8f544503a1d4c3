# Cross build for Linux on another processor with Debian's cross compilers
# (g++-aarch64-linux-gnu, g++-arm-linux-gnueabihf) against Debian's multiarch
# development packages of that architecture (libhidapi-dev:arm64, ...); the
# tests run under qemu-user. Included by the toolchain file of each
# architecture, which sets CMAKE_SYSTEM_PROCESSOR, TLX8_CROSS_TRIPLET and
# TLX8_QEMU first.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TLX8_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TLX8_CROSS_TRIPLET}-g++)
# Libraries in /usr/lib/<triplet>, as Debian's multiarch packages install them.
set(CMAKE_LIBRARY_ARCHITECTURE ${TLX8_CROSS_TRIPLET})
# pkg-config of the target architecture (Debian's pkgconf:<arch>), which
# reads that architecture's .pc files only.
set(PKG_CONFIG_EXECUTABLE /usr/bin/${TLX8_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config of the target")

# Headers and libraries of the target; programs of the host. The cross
# compiler's own tree holds its C and C++ runtime, the multiarch folders of
# the root the rest.
set(CMAKE_FIND_ROOT_PATH /usr/${TLX8_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's programs (tests, and GoogleTest's listing of them at build
# time) run under qemu-user, on the root's multiarch packages of the target
# (libc6:<arch>, libstdc++6:<arch>), as on a machine of that kind: -L /. Not
# on the cross compiler's own copy in /usr/<triplet>: its dynamic loader is
# another build than the multiarch libc that the other libraries bring, and
# the two together hang in pthread_create.
find_program(TLX8_QEMU_PROGRAM ${TLX8_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TLX8_QEMU_PROGRAM} -L /)
