# What a host developer builds against: the CMake package (find_package(TVLv3), imported target
# TVLv3::Host) and the pkg-config file TVLv3.pc. Both find the rest of the installed tree
# relative to their own place, so they stay right under any install prefix.
include(CMakePackageConfigHelpers)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TVLv3Config.cmake.in
  ${CMAKE_BINARY_DIR}/package/TVLv3Config.cmake
  INSTALL_DESTINATION ${TVL_INSTALL_CMAKE_DIR}
  PATH_VARS TVL_INSTALL_INCLUDE_DIR TVL_INSTALL_LIBRARY_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/TVLv3ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_BINARY_DIR}/package/TVLv3Config.cmake ${CMAKE_BINARY_DIR}/package/TVLv3ConfigVersion.cmake
  DESTINATION ${TVL_INSTALL_CMAKE_DIR})

set(tvl_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH TVL_PC_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${tvl_pc_dir} ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/TVLv3.pc.in ${CMAKE_BINARY_DIR}/package/TVLv3.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/TVLv3.pc DESTINATION ${tvl_pc_dir})
