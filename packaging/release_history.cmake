# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the release history (CHANGELOG.md) once at configure time, so the Debian changelog
# and the AppStream release list cannot tell different stories.
#
#   power_product_read_release_history(HISTORY_FILE DEBIAN_CHANGELOG_OUT)
#
# Writes the Debian changelog to DEBIAN_CHANGELOG_OUT and sets in the caller's scope:
#   POWER_PRODUCT_RELEASE_DATE        the newest release's date, YYYY-MM-DD
#   POWER_PRODUCT_FIRST_RELEASE_YEAR  the oldest release's year
#   POWER_PRODUCT_APPSTREAM_RELEASES  the <release> elements, newest first
# Uses PROJECT_NAME, PROJECT_VERSION and POWER_PRODUCT_MAINTAINER.

# Debian wants the day of the week in its dates; Sakamoto's method, 0 is Sunday.
function(_power_product_day_of_week year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${out} ${weekday} PARENT_SCOPE)
endfunction()

function(_power_product_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(power_product_read_release_history history debian_changelog_out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${history})
  file(READ ${history} text)
  string(REPLACE "\r\n" "\n" text "${text}")

  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(debian "")
  set(appstream "")
  set(version "")
  set(newest_version "")
  set(item "")
  set(line_number 0)

  # The text is walked as a string, not as a CMake list, so that semicolons and brackets in
  # the notes stay as written. A closing heading ends the last release like any other.
  string(APPEND text "\n## end\n")
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" ${end} -1 text)
    math(EXPR line_number "${line_number} + 1")
    set(where "${history}:${line_number}")

    if(NOT item STREQUAL "" AND NOT line MATCHES "^  [^ ]")
      _power_product_xml_escape("${item}" escaped)
      string(APPEND appstream "          <li>${escaped}</li>\n")
      set(item "")
    endif()

    if(line MATCHES "^## ")
      if(NOT version STREQUAL "")
        if(items EQUAL 0)
          message(FATAL_ERROR "${where}: release ${version} lists no changes")
        endif()
        string(APPEND debian "\n${trailer}\n")
        string(APPEND appstream "        </ul>\n      </description>\n    </release>\n")
      endif()
      if(line STREQUAL "## end" AND text STREQUAL "")
        break()
      endif()
      if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+) - (([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))$")
        message(FATAL_ERROR "${where}: a release heading reads \"## VERSION - YYYY-MM-DD\"")
      endif()
      set(version ${CMAKE_MATCH_1})
      set(date ${CMAKE_MATCH_2})
      set(year ${CMAKE_MATCH_3})
      set(day_of_month ${CMAKE_MATCH_5})
      math(EXPR month "${CMAKE_MATCH_4} + 0")
      math(EXPR day "${CMAKE_MATCH_5} + 0")
      if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
        message(FATAL_ERROR "${where}: ${date} is not a date")
      endif()
      if(newest_version STREQUAL "")
        set(newest_version ${version})
        set(newest_date ${date})
      elseif(NOT version VERSION_LESS previous_version OR date STRGREATER previous_date)
        message(FATAL_ERROR "${where}: ${version} (${date}) is not older than the release "
          "above it, ${previous_version} (${previous_date})")
      endif()
      set(previous_version ${version})
      set(previous_date ${date})
      set(first_year ${year})

      _power_product_day_of_week(${year} ${month} ${day} weekday)
      list(GET weekdays ${weekday} weekday_name)
      math(EXPR month_index "${month} - 1")
      list(GET months ${month_index} month_name)
      set(trailer " -- ${POWER_PRODUCT_MAINTAINER}  ${weekday_name}, ${day_of_month} ${month_name} ${year}")
      string(APPEND trailer " 00:00:00 +0000")
      if(NOT debian STREQUAL "")
        string(APPEND debian "\n")
      endif()
      string(APPEND debian "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
      string(APPEND appstream
        "    <release version=\"${version}\" date=\"${date}\">\n"
        "      <description>\n"
        "        <ul>\n")
      set(items 0)
    elseif(version STREQUAL "")
      # The title and the words before the first release are for people only.
    elseif(line MATCHES "^- (.+)$")
      set(item "${CMAKE_MATCH_1}")
      string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
      math(EXPR items "${items} + 1")
    elseif(line MATCHES "^  ([^ ].*)$" AND NOT item STREQUAL "")
      string(APPEND item " ${CMAKE_MATCH_1}")
      string(APPEND debian "    ${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${where}: a release holds only \"- \" items and their continuation "
        "lines, indented by two blanks: \"${line}\"")
    endif()
  endwhile()

  if(newest_version STREQUAL "")
    message(FATAL_ERROR "${history} holds no release")
  endif()
  if(POWER_PRODUCT_TEST_VERSION)
    # A test build of a later version has no release notes of its own.
    if(NOT PROJECT_VERSION VERSION_GREATER newest_version)
      message(FATAL_ERROR "POWER_PRODUCT_TEST_VERSION ${PROJECT_VERSION} is not later than the "
        "newest release, ${newest_version}")
    endif()
    message(STATUS "A test build of version ${PROJECT_VERSION}, later than the newest release")
  elseif(NOT newest_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${history}: the newest release is ${newest_version}, but the project "
      "version is ${PROJECT_VERSION}")
  endif()

  # Rewritten only when it changes, so the compressed copy is not made again for nothing.
  set(old "")
  if(EXISTS ${debian_changelog_out})
    file(READ ${debian_changelog_out} old)
  endif()
  if(NOT old STREQUAL debian)
    file(WRITE ${debian_changelog_out} "${debian}")
  endif()

  string(REGEX REPLACE "\n$" "" appstream "${appstream}")
  set(POWER_PRODUCT_RELEASE_DATE ${newest_date} PARENT_SCOPE)
  set(POWER_PRODUCT_FIRST_RELEASE_YEAR ${first_year} PARENT_SCOPE)
  set(POWER_PRODUCT_APPSTREAM_RELEASES "${appstream}" PARENT_SCOPE)
endfunction()
