# Limits what a shared library exports to the functions its export list names:
#   korvo_limit_exports(<target> VERSION_SCRIPT <exports.map> DEF_FILE <name.def>)
#
# Linux: the version script. Windows: the module-definition file, which lists
# the __stdcall functions with their decoration (name@argument-bytes). The DLL
# exports them undecorated (--kill-at). Its import library is then made again
# by dlltool from the same file: the linker's own would offer callers the plain
# names, while code compiled against the header asks for the decorated ones.
function(korvo_limit_exports target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION_SCRIPT;DEF_FILE" "")
  if(WIN32)
    target_sources(${target} PRIVATE ${arg_DEF_FILE})
    target_link_options(${target} PRIVATE -Wl,--kill-at)
    # KorvoTLX8.dll, not libKorvoTLX8.dll: hosts load it by that name.
    set_target_properties(${target} PROPERTIES PREFIX "")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${arg_DEF_FILE}
              --dllname $<TARGET_FILE_NAME:${target}> --output-lib $<TARGET_LINKER_FILE:${target}>
      VERBATIM)
  else()
    target_link_options(${target} PRIVATE -Wl,--version-script=${arg_VERSION_SCRIPT} -Wl,--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${arg_VERSION_SCRIPT})
  endif()
endfunction()
