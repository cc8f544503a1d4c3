# Test programs: GoogleTest, found once; the options every test program is
# compiled with; and tlx8_add_gtest() to make one and register its tests.
find_package(GTest REQUIRED)
include(GoogleTest)

# Test programs are compiled for a quick build, without optimisation and
# with little debug information: GoogleTest's templates take most of the
# build's time. The code under test keeps the build's flags. A Debug build
# (the sanitizers' preset) keeps line tables for the sanitizers' reports;
# the fuzz targets keep the build's flags altogether.
add_library(tlx8_test_options INTERFACE)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_options(tlx8_test_options INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:-g1>")
elseif(NOT TLX8_FUZZ)
  target_compile_options(tlx8_test_options INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:-O0;-g0>")
endif()

# tlx8_add_gtest(NAME SOURCES file... [LINK target...] [WAITS])
# A GoogleTest program with GoogleTest's main, its tests registered one by
# one. WAITS: its tests wait on other threads, so each gets a time limit
# (a close that fails to end a read would otherwise leave it waiting), and
# the list is taken when the tests run.
function(tlx8_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WAITS" "" "SOURCES;LINK")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest_main GTest::gmock tlx8_test_options)
  if(arg_WAITS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 60)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
