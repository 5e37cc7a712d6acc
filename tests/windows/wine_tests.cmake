# The tests of a Windows cross build, run under Wine. Included from tests/CMakeLists.txt.

set(wine_run ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_run.sh)

# Every start under Wine costs a good part of a second, so each table runs as one test.
if(TARGET core_tests)
  add_test(NAME core_tests COMMAND ${wine_run} $<TARGET_FILE:core_tests>)
  set_tests_properties(core_tests PROPERTIES LABELS core SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

if(TARGET icons)
  add_test(NAME windows_resources_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows_resources_test.sh
            ${POWER_PRODUCT_RC_FILE})
  add_test(NAME exe_resources_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/exe_resources_test.sh
            $<TARGET_FILE:power-product> ${POWER_PRODUCT_ICON_DIR}/power-product.ico)
  set_tests_properties(windows_resources_test exe_resources_test PROPERTIES
    LABELS packaging SKIP_RETURN_CODE 77)
endif()
