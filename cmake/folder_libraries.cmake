# SPDX-License-Identifier: GPL-3.0-or-later
# Each folder of the source tree under runtime/, core/, ui/ and tools/ is built as one library
# target. Other code reaches its public headers by the folder's path ("ui/look/design_font.h")
# and only by linking its library: each library's include root is a folder of the build tree
# that holds forwarding headers for the folder's public headers alone. So a header of a folder
# whose library a target does not link, and any header a folder keeps private, is not found,
# and an include that runs back up fails to build. A folder's library may link only targets
# defined before it, the libraries of the folders below it: a link back up stops the
# configuration.
#
#   power_product_folder_library(TARGET [PUBLIC_HEADERS header...]
#                                [CONFIGURED_HEADERS header.in...])
#
# Called after the target's own target_link_libraries. A configured header is made from its
# template in the source folder (@VARIABLE@ replaced) straight into the library's include root.
function(power_product_folder_library target)
  cmake_parse_arguments(PARSE_ARGV 1 library "" "" "PUBLIC_HEADERS;CONFIGURED_HEADERS")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/folder-headers/${target})

  foreach(header IN LISTS library_PUBLIC_HEADERS)
    file(CONFIGURE OUTPUT ${root}/${folder}/${header}
      CONTENT "#pragma once\n// Made by CMake: ${folder}/ gives this header to the targets that link it.\n#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n")
  endforeach()
  foreach(template IN LISTS library_CONFIGURED_HEADERS)
    string(REGEX REPLACE "\\.in$" "" header ${template})
    configure_file(${template} ${root}/${folder}/${header} @ONLY)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    target_include_directories(${target} PUBLIC ${root})
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  if(NOT links)
    set(links "")
  endif()
  foreach(link IN LISTS links)
    if(link MATCHES "^\\$<" OR TARGET ${link})
      continue()
    endif()
    message(FATAL_ERROR "${folder}/ (${target}) links ${link}, which is not a target defined "
      "below it: a folder links only the libraries of the folders below it and libraries found "
      "before it.")
  endforeach()
endfunction()
