# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, and on Windows the installer. The version is the project's; the
# package's dependencies are read off the binary, plus the font that stands in for Times New
# Roman with Cyrillic glyphs and Qt's own Bulgarian texts (the menus and buttons the toolkit
# draws), which the program loads.
set(CPACK_PACKAGE_NAME power-product)
set(CPACK_PACKAGE_VENDOR "${POWER_PRODUCT_PUBLISHER_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "${POWER_PRODUCT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school exercise: a product of powers as one power of two")
# Debian shows the extended description as written, so its lines are kept to 79 characters
# (CPack puts a blank before each). No straight double quotes: CPack mangles them there.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A one-window exercise program for school mathematics, with a Bulgarian user\n"
  "interface. The pupil picks two bases from the powers of two 2 to 64, types an\n"
  "exponent for each and presses „Изчисли“: the program writes the product of\n"
  "the two powers as one power of two. „Изчисти“ clears the entries.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE)
if(NOT WIN32)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${POWER_PRODUCT_PUBLISHER_ADDRESS}/")

if(WIN32)
  # The Windows installer (cpack -G NSIS, with makensis), from the project's own script in
  # windows/nsis/: CPack's stock one is English-first, leaves registry keys behind and would
  # install on a Windows the program cannot start on.
  set(CPACK_GENERATOR NSIS)
  set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows/nsis)
  # makensis with the stub's own texts in Bulgarian (a damaged download's message).
  set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/windows/nsis/makensis.sh)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64-setup")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY "${CPACK_PACKAGE_NAME}")
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${CPACK_PACKAGE_NAME}")
  # The name in the Start menu, the list of installed programs and the installer's pages.
  set(CPACK_NSIS_DISPLAY_NAME "${POWER_PRODUCT_DISPLAY_NAME}")
  set(CPACK_NSIS_URL_INFO_ABOUT "https://${POWER_PRODUCT_PUBLISHER_ADDRESS}/")
  set(CPACK_NSIS_MUI_ICON "${POWER_PRODUCT_ICON_DIR}/power-product.ico")
  set(CPACK_NSIS_MUI_UNIICON "${POWER_PRODUCT_ICON_DIR}/power-product.ico")
  # The installer's own version resource wants four numbers: 1.00 is 1.0.0.0.
  math(EXPR minor "${PROJECT_VERSION_MINOR} + 0")
  set(CPACK_POWER_PRODUCT_VERSION4 "${PROJECT_VERSION_MAJOR}.${minor}.0.0")
  set(CPACK_POWER_PRODUCT_LICENCE_NOTE "${POWER_PRODUCT_LICENCE_NOTE_BG}")
  set(CPACK_POWER_PRODUCT_COPYRIGHT "${POWER_PRODUCT_LEGAL_COPYRIGHT}")
  set(CPACK_POWER_PRODUCT_MSI_UPGRADE_CODE "${POWER_PRODUCT_MSI_UPGRADE_CODE}")
  set(CPACK_POWER_PRODUCT_NSIS_DIR "${CMAKE_CURRENT_LIST_DIR}/windows/nsis")
  # Every Windows file is signed with windows/sign.sh when a certificate is named, here or in
  # the environment of cpack (POWER_PRODUCT_SIGN_PKCS12, POWER_PRODUCT_SIGN_PASSWORD_FILE).
  set(POWER_PRODUCT_SIGN_PKCS12 "" CACHE FILEPATH
    "Certificate and key (.p12/.pfx) the Windows files are signed with; empty: unsigned")
  set(POWER_PRODUCT_SIGN_PASSWORD_FILE "" CACHE FILEPATH "File holding that certificate's password")
  # A shell command, in single quotes: CPack passes double quotes on unescaped.
  set(sign_command "env 'POWER_PRODUCT_SIGN_NAME=${CPACK_NSIS_DISPLAY_NAME}'")
  string(APPEND sign_command " 'POWER_PRODUCT_SIGN_URL=${CPACK_NSIS_URL_INFO_ABOUT}'")
  foreach(setting POWER_PRODUCT_SIGN_PKCS12 POWER_PRODUCT_SIGN_PASSWORD_FILE)
    if(${setting})
      string(APPEND sign_command " '${setting}=${${setting}}'")
    endif()
  endforeach()
  string(APPEND sign_command " bash '${CMAKE_CURRENT_LIST_DIR}/windows/sign.sh'")
  set(CPACK_POWER_PRODUCT_SIGN_COMMAND "${sign_command}")
  set(CPACK_POWER_PRODUCT_UNINSTALL_LAUNCHER "${PROJECT_BINARY_DIR}/packaging/uninstall_launcher.exe")
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
