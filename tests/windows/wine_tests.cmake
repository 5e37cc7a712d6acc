# SPDX-License-Identifier: GPL-3.0-or-later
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
            ${POWER_PRODUCT_RC_FILE} ${PROJECT_VERSION})
  add_test(NAME exe_resources_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/exe_resources_test.sh
            $<TARGET_FILE:power-product> ${POWER_PRODUCT_ICON_DIR}/power-product.ico
            ${PROJECT_VERSION})
  set_tests_properties(windows_resources_test exe_resources_test PROPERTIES
    LABELS packaging SKIP_RETURN_CODE 77)
endif()

# The window's Qt Test suites, in the Windows build's own platform plugin and style, under Wine
# (windows/wine_suite.sh). The suites sit in a folder laid out like the program's own (Qt's
# DLLs beside them, the plugins and Qt's Bulgarian texts in the folders Qt looks in), so what
# they load is what a pupil's machine loads.
if(TARGET ui_form)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  set(wine_suites_dir ${CMAKE_CURRENT_BINARY_DIR}/windows-suites)
  set(wine_suites main_form_test desktop_test)
  foreach(suite ${wine_suites})
    qt_add_executable(${suite} ${suite}.cpp)
    add_window_layout(${suite})
    set_target_properties(${suite} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${wine_suites_dir})
  endforeach()
  target_link_libraries(main_form_test PRIVATE ui_form ui_widgets runtime Qt6::Test)
  qt_add_resources(main_form_test icons
    PREFIX /icons
    BASE ${PROJECT_SOURCE_DIR}/ui/look/icons
    FILES ${PROJECT_SOURCE_DIR}/ui/look/icons/books-16.xpm ${PROJECT_SOURCE_DIR}/ui/look/icons/books-32.xpm
  )
  target_link_libraries(desktop_test PRIVATE ui_form ui_widgets ui_look ui_desktop Qt6::Test)

  # The native style's plugin has the name its Qt version gives it, as in the program's folder.
  if(TARGET Qt6::QModernWindowsStylePlugin)
    set(suites_style_plugin Qt6::QModernWindowsStylePlugin)
  else()
    set(suites_style_plugin Qt6::QWindowsVistaStylePlugin)
  endif()
  add_custom_target(windows_suites_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory
            ${wine_suites_dir}/platforms ${wine_suites_dir}/styles ${wine_suites_dir}/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
            $<TARGET_FILE:Qt6::Test> ${wine_suites_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${wine_suites_dir}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:${suites_style_plugin}> ${wine_suites_dir}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${POWER_PRODUCT_QTBASE_BG} ${wine_suites_dir}/translations
    VERBATIM)

  foreach(suite ${wine_suites})
    add_dependencies(${suite} windows_suites_runtime)
    add_test(NAME ${suite}
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_suite.sh $<TARGET_FILE:${suite}>)
  endforeach()
  set_tests_properties(main_form_test PROPERTIES LABELS ui)
  set_tests_properties(desktop_test PROPERTIES LABELS "ui;desktop")
  set_tests_properties(${wine_suites} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

  # Under Wine with DejaVu's fonts alone, as on a Linux lab's machines with nothing else: the
  # window's font must be DejaVu Serif, not one the toolkit's serif fallback picks (such as
  # DejaVu's mathematical font). Fontconfig, which Wine finds the system's fonts through, is
  # given DejaVu's folder only; the prefix is the test's own, as Wine keeps a list of fonts.
  find_program(FC_MATCH fc-match)
  set(dejavu_dir "")
  if(FC_MATCH)
    execute_process(COMMAND ${FC_MATCH} -f "%{family}\n%{file}" "DejaVu Serif:style=Regular"
      OUTPUT_VARIABLE match RESULT_VARIABLE match_result)
    if(match_result EQUAL 0 AND match MATCHES "^DejaVu Serif[,\n]")
      string(REGEX REPLACE ".*\n" "" dejavu_file "${match}")
      get_filename_component(dejavu_dir "${dejavu_file}" DIRECTORY)
    endif()
  endif()
  if(dejavu_dir)
    set(fonts_conf ${CMAKE_CURRENT_BINARY_DIR}/fonts-dejavu-wine.conf)
    file(WRITE ${fonts_conf}
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      "  <dir>${dejavu_dir}</dir>\n"
      "  <cachedir>${CMAKE_CURRENT_BINARY_DIR}/fontconfig-cache-dejavu</cachedir>\n"
      "</fontconfig>\n")
    add_test(NAME desktop_test_dejavu
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_suite.sh $<TARGET_FILE:desktop_test>)
    set_tests_properties(desktop_test_dejavu PROPERTIES
      LABELS "ui;desktop" SKIP_RETURN_CODE 77 TIMEOUT 300
      ENVIRONMENT "FONTCONFIG_FILE=${fonts_conf};POWER_PRODUCT_EXPECT_FACE=DejaVu Serif;WINEPREFIX=${wine_suites_dir}/wine-prefix-dejavu")
  else()
    add_skipped_test(desktop_test_dejavu "ui;desktop" "fontconfig knows no DejaVu Serif font")
  endif()

  # Under Windows' own high-contrast theme, which Qt reads from the system's colours: the rows
  # "as started" must find it dark and every text readable, the chosen base and the focus seen.
  add_test(NAME desktop_test_high_contrast
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_suite.sh $<TARGET_FILE:desktop_test>)
  set_tests_properties(desktop_test_high_contrast PROPERTIES LABELS "ui;desktop"
    ENVIRONMENT "WINE_SUITE_HIGH_CONTRAST=yes;POWER_PRODUCT_EXPECT_DARK=1"
    SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
