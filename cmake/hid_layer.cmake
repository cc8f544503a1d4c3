# korvo_hid_layer(TARGET [FOLDER NAME] [OBJECTS object-library...])
# One libKorvoUsbHid.so.1 (KorvoUsbHid.dll on Windows), whatever is inside:
# the HID layer's name, soname and seven exports, built from the object
# libraries given (each named, korvo_hid_common too where it is used, as
# objects are not taken through other object libraries). With FOLDER it goes into a folder
# of its own below the library folder, as every HID layer but the default
# one has the same soname and is picked by load path: korvotlx8/NAME on
# Linux, where the library folder is shared with every other package, NAME
# on Windows. The target's property KORVO_HID_FOLDER names that folder
# (empty for the default layer). Installed unless NO_INSTALL.
function(korvo_hid_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL" "FOLDER" "OBJECTS")
  add_library(${target} SHARED)
  target_link_libraries(${target} PRIVATE ${arg_OBJECTS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME KorvoUsbHid)
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES VERSION 1.0.0 SOVERSION 1)
  endif()
  korvo_limit_exports(${target}
    VERSION_SCRIPT ${PROJECT_SOURCE_DIR}/src/hid/exports.map
    DEF_FILE ${PROJECT_SOURCE_DIR}/src/hid/KorvoUsbHid.def)

  set(folder "")
  if(arg_FOLDER)
    if(WIN32)
      set(folder ${arg_FOLDER})
    else()
      set(folder korvotlx8/${arg_FOLDER})
    endif()
    # On Windows the DLL is beside the programs, its import library in lib/.
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${folder}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}
      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${folder})
  endif()
  set_target_properties(${target} PROPERTIES KORVO_HID_FOLDER "${folder}")

  if(arg_NO_INSTALL)
    return()
  endif()
  if(arg_FOLDER)
    # Loaded by path only, so it has no development link.
    install(TARGETS ${target}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${folder} NAMELINK_SKIP
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}/${folder}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/${folder})
  else()
    # The default layer, which the library is linked against, is in the CMake package.
    set_target_properties(${target} PROPERTIES EXPORT_NAME KorvoUsbHid)
    install(TARGETS ${target} EXPORT KorvoTLX8Targets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    # Whichever backend makes it, the library and the tools link the default
    # layer by this one name.
    add_library(korvo_hid_default ALIAS ${target})
  endif()
endfunction()
