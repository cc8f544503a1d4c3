# Limits what a shared library exports to the functions its export list names:
#   korvo_limit_exports(<target> VERSION_SCRIPT <exports.map> DEF_FILE <name.def>)
#
# Linux: the version script. Windows: the module-definition file, which lists
# the __stdcall functions with their decoration (name@argument-bytes). The
# 32-bit DLL exports them undecorated (--kill-at). Its import library is then
# made again by dlltool from the same file: the linker's own would offer
# callers the plain names, while code compiled against the header asks for the
# decorated ones. 64-bit Windows has one calling convention and decorates
# nothing: the DLL is linked with the file's plain names (korvo_plain_def_file)
# and the linker's import library offers them as they are.
function(korvo_limit_exports target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION_SCRIPT;DEF_FILE" "")
  if(WIN32)
    # KorvoTLX8.dll, not libKorvoTLX8.dll: hosts load it by that name.
    set_target_properties(${target} PROPERTIES PREFIX "")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      korvo_plain_def_file(${arg_DEF_FILE} plain_def)
      target_sources(${target} PRIVATE ${plain_def})
      return()
    endif()
    target_sources(${target} PRIVATE ${arg_DEF_FILE})
    target_link_options(${target} PRIVATE -Wl,--kill-at)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${arg_DEF_FILE}
              --dllname $<TARGET_FILE_NAME:${target}> --output-lib $<TARGET_LINKER_FILE:${target}>
      VERBATIM)
  else()
    target_link_options(${target} PRIVATE -Wl,--version-script=${arg_VERSION_SCRIPT} -Wl,--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${arg_VERSION_SCRIPT})
  endif()
endfunction()

# The module-definition file `def` with its exports' decorations taken off, in
# the build tree's lib/ under the same name; its path in `variable`. Made at
# configure time, and again whenever `def` changes.
function(korvo_plain_def_file def variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  file(READ ${def} content)
  string(REGEX REPLACE "([A-Za-z0-9_])@[0-9]+" "\\1" content "${content}")
  get_filename_component(name ${def} NAME)
  set(plain_def ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${name})
  file(CONFIGURE OUTPUT ${plain_def} CONTENT
    "; Made from ${name} for 64-bit Windows, which decorates no names.\n${content}" @ONLY)
  set(${variable} ${plain_def} PARENT_SCOPE)
endfunction()
