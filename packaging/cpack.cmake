# The Debian package. Its version is the project's; its dependencies are read off the
# binary, plus the font that stands in for Times New Roman with Cyrillic glyphs and Qt's own
# Bulgarian texts (the menus and buttons the toolkit draws), which the program loads.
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
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${POWER_PRODUCT_PUBLISHER_ADDRESS}/")

set(CPACK_GENERATOR DEB)
include(CPack)
