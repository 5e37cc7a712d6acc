# The Debian package. Its version is the project's; its dependencies are read off the
# binary, plus the font that stands in for Times New Roman with Cyrillic glyphs.
set(CPACK_PACKAGE_NAME power-product)
set(CPACK_PACKAGE_VENDOR "${POWER_PRODUCT_PUBLISHER_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "power-product maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school exercise: a product of powers as one power of two")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A one-window exercise program for school mathematics with a Bulgarian user interface. "
  "The pupil picks two bases from the powers of two 2 to 64, types two exponents and sees "
  "the product written as one power of two.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${POWER_PRODUCT_PUBLISHER_ADDRESS}/")

set(CPACK_GENERATOR DEB)
include(CPack)
