# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time: writes sw.js into the installed site, its version a hash of the files
# it keeps.
set(site "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(hashes "")
set(quoted "")
foreach(file IN LISTS web_cached_files)
  if(NOT file STREQUAL "./")
    file(SHA256 "${site}/${file}" hash)
    string(APPEND hashes "${file} ${hash}\n")
  endif()
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 content_hash "${hashes}")
string(SUBSTRING "${content_hash}" 0 12 content_hash)
set(web_cache_version "power-product-${web_version}-${content_hash}")
list(JOIN quoted ", " web_cached_files)
configure_file("${web_service_worker_template}" "${site}/sw.js" @ONLY)
message(STATUS "Service worker: ${site}/sw.js, files kept as ${web_cache_version}")
