# ltclib for other projects: ltclib::ltclib in this build (add_subdirectory,
# FetchContent) and, once installed, through find_package(ltclib CONFIG) and
# pkg-config. The static floors below it are installed and exported with it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

add_library(ltclib::ltclib ALIAS ltclib)

# The public header by its own name (#include <ltclib.h>), here as where it is installed.
set(LTCLIB_HEADER_ROOT ${LTPK_INCLUDE_ROOT}/ltclib_installed)
file(MAKE_DIRECTORY ${LTCLIB_HEADER_ROOT})
foreach(header ltclib.h ltclib_export.h)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/library/${header} ${LTCLIB_HEADER_ROOT}/${header} SYMBOLIC)
endforeach()
target_include_directories(ltclib PUBLIC $<BUILD_INTERFACE:${LTCLIB_HEADER_ROOT}>
                                         $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

set(LTCLIB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ltclib)
install(TARGETS ltclib ltc_sources ltc_archive ltc_json ltc_xml ltc_model ltc_platform EXPORT ltclibTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/library/ltclib.h ${PROJECT_SOURCE_DIR}/library/ltclib_export.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT ltclibTargets NAMESPACE ltclib:: DESTINATION ${LTCLIB_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ltclibConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ltclibConfig.cmake INSTALL_DESTINATION ${LTCLIB_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ltclibConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ltclibConfig.cmake ${PROJECT_BINARY_DIR}/ltclibConfigVersion.cmake
        DESTINATION ${LTCLIB_CMAKE_DIR} COMPONENT development)

# ltclib.pc finds the prefix from its own place, so a staged or packaged tree works too.
set(LTCLIB_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH LTCLIB_PC_TO_PREFIX /prefix/${LTCLIB_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" LTCLIB_PC_TO_PREFIX "${LTCLIB_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ltclib.pc.in ${PROJECT_BINARY_DIR}/ltclib.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ltclib.pc DESTINATION ${LTCLIB_PC_DIR} COMPONENT development)
