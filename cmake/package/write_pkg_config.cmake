# Run at install time: writes korvotlx8.pc for the prefix installed into, which
# `cmake --install --prefix` may choose after configuring, and installs it.
# Expects pc_template, pc_folder (the library folder's pkgconfig/, relative to
# the prefix or absolute), libdir_relative, includedir_relative and
# PROJECT_VERSION.
function(absolute_in_prefix variable path)
  if(IS_ABSOLUTE "${path}")
    set(${variable} "${path}" PARENT_SCOPE)
  else()
    set(${variable} "${prefix}/${path}" PARENT_SCOPE)
  endif()
endfunction()

set(prefix "${CMAKE_INSTALL_PREFIX}")
absolute_in_prefix(libdir "${libdir_relative}")
absolute_in_prefix(includedir "${includedir_relative}")
absolute_in_prefix(destination "${pc_folder}")
string(REPLACE "${prefix}/" "\${prefix}/" libdir "${libdir}")
string(REPLACE "${prefix}/" "\${prefix}/" includedir "${includedir}")
configure_file("${pc_template}" "${pc_output}" @ONLY)
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${pc_output}")
