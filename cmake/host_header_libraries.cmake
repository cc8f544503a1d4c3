# CLI11 and nlohmann-json for the cross build: both are header-only, and
# Debian's packages of them (libcli11-dev, nlohmann-json3-dev) serve the
# Windows compiler too. Only their own header folders are offered to it,
# each linked into a folder of this build: the rest of the host's
# /usr/include must stay out of a Windows build.
set(TLX8_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the header-only libraries' folders are found for the cross build")

function(korvo_host_header_library target header_folder)
  if(NOT EXISTS ${TLX8_HOST_INCLUDE_DIR}/${header_folder})
    message(FATAL_ERROR "${TLX8_HOST_INCLUDE_DIR}/${header_folder} not found (see scripts/install-deps)")
  endif()
  string(MAKE_C_IDENTIFIER ${target} folder_name)
  set(include_dir ${CMAKE_BINARY_DIR}/host-headers/${folder_name})
  file(MAKE_DIRECTORY ${include_dir})
  if(NOT EXISTS ${include_dir}/${header_folder})
    file(CREATE_LINK ${TLX8_HOST_INCLUDE_DIR}/${header_folder} ${include_dir}/${header_folder} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  # Included as system headers: their warnings are not this project's.
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include_dir})
endfunction()

korvo_host_header_library(CLI11::CLI11 CLI)
korvo_host_header_library(nlohmann_json::nlohmann_json nlohmann)
