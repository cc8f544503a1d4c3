# Runs the cross build's Windows programs (tests, and GoogleTest's listing of
# them at build time) under Wine, through the wine-run script made here: the
# 32-bit Wine for the 32-bit build, the 64-bit one (Debian's wine64, which
# /usr/bin/wine passes over while the 32-bit one is installed) for the 64-bit
# build, each in a prefix of its own kind.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_program(TLX8_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
  set(TLX8_WINE_ARCH win64)
else()
  find_program(TLX8_WINE wine REQUIRED)
  set(TLX8_WINE_ARCH win32)
endif()
find_program(TLX8_WINESERVER wineserver REQUIRED)

set(TLX8_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# The prefix is made now, once, rather than by the first test program that
# GoogleTest lists after linking it: that listing has only a few seconds.
execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run RESULT_VARIABLE prefix_made)
if(NOT prefix_made EQUAL 0)
  message(FATAL_ERROR "Could not make the Wine prefix ${TLX8_WINE_PREFIX}")
endif()
