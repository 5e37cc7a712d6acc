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
  # The Windows installer (cpack -G NSIS, with makensis): the program's folder under Program
  # Files, a Start-menu entry and an uninstaller.
  set(CPACK_GENERATOR NSIS)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64-setup")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY "${CPACK_PACKAGE_NAME}")
  # A 64-bit installer for the 64-bit program, into the 64-bit Program Files.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_PACKAGE_EXECUTABLES power-product "power-product ${PROJECT_VERSION}")
  # The program is at the top of its folder, not in bin\.
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_INSTALLED_ICON_NAME power-product.exe)
  set(CPACK_NSIS_DISPLAY_NAME "power-product ${PROJECT_VERSION}")
  set(CPACK_NSIS_PACKAGE_NAME "power-product ${PROJECT_VERSION}")
  set(CPACK_NSIS_MUI_ICON "${POWER_PRODUCT_ICON_DIR}/power-product.ico")
  set(CPACK_NSIS_MUI_UNIICON "${POWER_PRODUCT_ICON_DIR}/power-product.ico")
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
