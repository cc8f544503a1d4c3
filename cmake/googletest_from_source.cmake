# GoogleTest for the cross build, compiled from Debian's googletest sources
# with the cross compiler: the host's libgtest cannot be linked into programs
# of another system or processor. Later find_package(GTest) calls are
# answered by this build.
set(TLX8_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the cross build")

include(FetchContent)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
  # Windows threads for GoogleTest itself, not the posix emulation the compiler brings.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
FetchContent_Declare(GTest SOURCE_DIR ${TLX8_GOOGLETEST_SOURCE_DIR} OVERRIDE_FIND_PACKAGE)
# GoogleTest builds with its own warning options, not with this project's -Werror.
get_directory_property(tlx8_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
FetchContent_MakeAvailable(GTest)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${tlx8_compile_options}")
# Compiled for a quick build, as the test programs are: it is only ever run
# by them.
foreach(gtest_target gtest gtest_main gmock gmock_main)
  target_compile_options(${gtest_target} PRIVATE -O0 -g0)
endforeach()
