# Where each part of the system goes when installed (GNUInstallDirs), and where the build folder
# keeps the same part. The programs and the library find one another, the help and the
# demonstration program's folder through these relations (platform/runtime/InstallLayout.h), so
# an installed tree works under any prefix and the build folder works as it stands.
#
#   part        installed                          build folder
#   Programs    <bindir>                           bin
#   Library     <libdir>/TVLv3 (with TVLv3_UI.dat)  bin
#   Help        <docdir>/html                      share/doc/TVLv3/html
#   DemoFolder  <datadir>/TVLv3Example             share/TVLv3Example
include(GNUInstallDirs)

set(TVL_INSTALL_PROGRAMS_DIR ${CMAKE_INSTALL_BINDIR})
set(TVL_INSTALL_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/TVLv3)
set(TVL_INSTALL_HELP_DIR ${CMAKE_INSTALL_DOCDIR}/html)
set(TVL_INSTALL_DEMO_DIR ${CMAKE_INSTALL_DATADIR}/TVLv3Example)
set(TVL_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/TVLv3)
set(TVL_INSTALL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TVLv3)

set(TVL_BUILD_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/bin)
set(TVL_BUILD_LIBRARY_DIR ${CMAKE_BINARY_DIR}/bin)
set(TVL_BUILD_HELP_DIR ${CMAKE_BINARY_DIR}/share/doc/TVLv3/html)
set(TVL_BUILD_DEMO_DIR ${CMAKE_BINARY_DIR}/share/TVLv3Example)

# tvl_layout_relations(<out-var>): compile definitions that give, for each part, the way up from
# its folder to the tree's root and the way down from the root to it, once as installed
# (TVL_INSTALLED_...) and once in the build folder (TVL_BUILT_...).
function(tvl_layout_relations out)
  set(defs "")
  foreach(part PROGRAMS LIBRARY HELP DEMO)
    set(installed ${TVL_INSTALL_${part}_DIR})
    if(NOT IS_ABSOLUTE "${installed}")
      set(installed ${CMAKE_INSTALL_PREFIX}/${installed})
    endif()
    file(RELATIVE_PATH up ${installed} ${CMAKE_INSTALL_PREFIX})
    file(RELATIVE_PATH down ${CMAKE_INSTALL_PREFIX} ${installed})
    list(APPEND defs "TVL_INSTALLED_UP_${part}=\"${up}\"" "TVL_INSTALLED_DOWN_${part}=\"${down}\"")
    file(RELATIVE_PATH up ${TVL_BUILD_${part}_DIR} ${CMAKE_BINARY_DIR})
    file(RELATIVE_PATH down ${CMAKE_BINARY_DIR} ${TVL_BUILD_${part}_DIR})
    list(APPEND defs "TVL_BUILT_UP_${part}=\"${up}\"" "TVL_BUILT_DOWN_${part}=\"${down}\"")
  endforeach()
  set(${out} ${defs} PARENT_SCOPE)
endfunction()

# tvl_install_desktop_entry(<program>): the program's desktop entry and its icon (in the icon
# theme's scalable size), both from resources/desktop.
function(tvl_install_desktop_entry program)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${program}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${program}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endfunction()
