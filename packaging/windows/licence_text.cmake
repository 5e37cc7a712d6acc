# SPDX-License-Identifier: GPL-3.0-or-later
# The licence in the Windows folder: LICENSE.txt, the program, its copyright and licence as
# the LICENSE note names them, then the licence's full text, taken from Debian's copy of it
# when the program is built (the repository keeps none); with Windows line ends, for Notepad.
# And the sentence about it that the installer's first page shows, in
# POWER_PRODUCT_LICENCE_NOTE_BG.

string(CONCAT licence_text
  "${PROJECT_NAME} ${PROJECT_VERSION}\n"
  "Copyright ${POWER_PRODUCT_COPYRIGHT_YEARS} ${POWER_PRODUCT_PUBLISHER_ADDRESS}\n\n"
  "Licence: ${POWER_PRODUCT_LICENSE} (an SPDX licence identifier)\n\n")
if(POWER_PRODUCT_LICENSE MATCHES "^GPL-3\\.0-(only|or-later)$")
  set(full_text_file /usr/share/common-licenses/GPL-3)
  if(NOT EXISTS ${full_text_file})
    message(FATAL_ERROR "${full_text_file} (Debian's base-files) is missing")
  endif()
  file(READ ${full_text_file} full_text)
  string(APPEND licence_text "Its full text follows.\n\n\n" "${full_text}")
  if(CMAKE_MATCH_1 STREQUAL "or-later")
    set(later " или (по ваш избор) по-нова")
  else()
    set(later "")
  endif()
  string(CONCAT POWER_PRODUCT_LICENCE_NOTE_BG
    "Програмата е свободен софтуер: може да се копира, променя и разпространява при "
    "условията на GNU General Public License, версия 3${later}. Не е нужно лицензът да се "
    "приема; текстът му е във файла LICENSE.txt в папката на програмата.")
else()
  string(APPEND licence_text "${licence_terms}\n")
  set(POWER_PRODUCT_LICENCE_NOTE_BG
    "Условията за ползване на програмата са във файла LICENSE.txt в папката ѝ.")
endif()
string(REPLACE "\r\n" "\n" licence_text "${licence_text}")
string(REPLACE "\n" "\r\n" licence_text "${licence_text}")
set(windows_licence_file ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
file(WRITE ${windows_licence_file} "${licence_text}")
install(FILES ${windows_licence_file} DESTINATION ${CMAKE_INSTALL_BINDIR})
