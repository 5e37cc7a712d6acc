# SPDX-License-Identifier: GPL-3.0-or-later
# What power-product.exe loads at run time, installed beside it so the folder runs as it is on
# a machine with nothing else: the Qt libraries, the two plugins Qt looks for in folders next
# to the program, and the compiler's runtime. All shared: Qt is LGPL, and a shared Qt can be
# swapped by whoever receives the folder.

get_target_property(qt_core_type Qt6::Core TYPE)
if(NOT qt_core_type STREQUAL "SHARED_LIBRARY")
  # A static Qt is already inside the executable.
  return()
endif()

install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin
  LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
# The native style: "windowsvista" until Qt 6.7, "modernwindows" (Vista and 11 in one) after.
if(TARGET Qt6::QModernWindowsStylePlugin)
  set(windows_style_plugin Qt6::QModernWindowsStylePlugin)
else()
  set(windows_style_plugin Qt6::QWindowsVistaStylePlugin)
endif()
install(IMPORTED_RUNTIME_ARTIFACTS ${windows_style_plugin}
  LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)

# MinGW links its C++ runtime, its unwinder and its threads as DLLs; the compiler knows where
# its own copies are.
set(mingw_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "The compiler does not know where ${dll} is")
  endif()
  list(APPEND mingw_runtime_dlls ${dll_path})
endforeach()
install(FILES ${mingw_runtime_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR})
# They come with their debugging symbols; an install with --strip drops those too, as it does
# for the program.
foreach(dll_path ${mingw_runtime_dlls})
  get_filename_component(dll ${dll_path} NAME)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${dll}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# Qt's own Bulgarian texts (the buttons and menus the toolkit draws), which the program loads
# from Qt's translations folder: for a Qt moved with its DLLs, translations/ beside them. The
# file is the same on every platform.
find_file(POWER_PRODUCT_QTBASE_BG qtbase_bg.qm
  PATHS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT POWER_PRODUCT_QTBASE_BG)
  message(FATAL_ERROR "Qt's Bulgarian translation was not found: install qt6-translations-l10n")
endif()
install(FILES ${POWER_PRODUCT_QTBASE_BG} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)
