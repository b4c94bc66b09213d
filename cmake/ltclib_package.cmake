# ltclib for other projects: ltclib::ltclib in this build (add_subdirectory,
# FetchContent) and, once installed, through find_package(ltclib CONFIG) and
# pkg-config. Shared, it is libltclib.so.1, which exports only what the public
# headers mark LTCLIB_API; static, libltclib.a with the static floors below it,
# installed and exported with it.
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/ltclib_exports.cmake)

add_library(ltclib::ltclib ALIAS ltclib)

# The public headers by their own names (#include <ltclib.h>), here as where they are installed.
set(LTCLIB_HEADER_ROOT ${LTPK_INCLUDE_ROOT}/ltclib_installed)
file(MAKE_DIRECTORY ${LTCLIB_HEADER_ROOT})
foreach(header IN LISTS LTCLIB_PUBLIC_HEADERS)
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${LTCLIB_HEADER_ROOT}/${name} SYMBOLIC)
endforeach()
target_include_directories(ltclib PUBLIC $<BUILD_INTERFACE:${LTCLIB_HEADER_ROOT}>
                                         $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

if(LTCLIB_SHARED)
  # One SONAME per interface: libltclib.so.1 until the table or a tool changes incompatibly.
  set(LTCLIB_VERSION_SCRIPT ${PROJECT_BINARY_DIR}/generated/ltclib.map)
  ltclib_version_script(${LTCLIB_VERSION_SCRIPT} ${PROJECT_SOURCE_DIR}/library/ltclib.h
                        ${PROJECT_SOURCE_DIR}/library/ltclib_tools.h)
  set_target_properties(ltclib PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 1
                                          LINK_DEPENDS ${LTCLIB_VERSION_SCRIPT})
  target_link_options(ltclib PRIVATE LINKER:--version-script=${LTCLIB_VERSION_SCRIPT} LINKER:--no-undefined)
endif()

if(NOT LTPK_INSTALL)
  return()
endif()
set(LTCLIB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ltclib)
if(LTCLIB_SHARED)
  install(TARGETS ltclib EXPORT ltclibTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development)
else()
  install(TARGETS ltclib ltc_sources ltc_archive ltc_json ltc_xml ltc_model ltc_platform EXPORT ltclibTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
endif()
install(FILES ${LTCLIB_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT ltclibTargets NAMESPACE ltclib:: DESTINATION ${LTCLIB_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ltclibConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ltclibConfig.cmake INSTALL_DESTINATION ${LTCLIB_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ltclibConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ltclibConfig.cmake ${PROJECT_BINARY_DIR}/ltclibConfigVersion.cmake
        DESTINATION ${LTCLIB_CMAKE_DIR} COMPONENT development)

# ltclib.pc, written at install time with the prefix installed to (cmake --install
# --prefix, or the packages' /usr), so that its paths are plain ones.
if(LTCLIB_SHARED)
  set(LTCLIB_PC_LIBS "-lltclib")
  set(LTCLIB_PC_PRIVATE "Libs.private: -lltc_sources -lltc_archive -lltc_json -lltc_xml -lltc_model -lltc_platform -lstdc++ -lpthread\nRequires.private: ${LTCLIB_PC_PRIVATE_REQUIRES}")
else()
  set(LTCLIB_PC_LIBS "-lltclib -lltc_sources -lltc_archive -lltc_json -lltc_xml -lltc_model -lltc_platform -lstdc++ -lpthread")
  set(LTCLIB_PC_PRIVATE "Requires: ${LTCLIB_PC_PRIVATE_REQUIRES}")
endif()
set(LTCLIB_PREFIX "@LTCLIB_PREFIX@")  # filled in at install time
configure_file(${CMAKE_CURRENT_LIST_DIR}/ltclib.pc.in ${PROJECT_BINARY_DIR}/generated/ltclib.pc.in @ONLY)
install(CODE "set(LTCLIB_PC_TEMPLATE \"${PROJECT_BINARY_DIR}/generated/ltclib.pc.in\")
              set(LTCLIB_PC_WORK \"${PROJECT_BINARY_DIR}/generated/pc\")
              set(LTCLIB_PC_DIR \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")" COMPONENT development)
# Each install writes its own copy first: installs of one build may run at once.
install(CODE [[
  set(LTCLIB_PREFIX "${CMAKE_INSTALL_PREFIX}")
  string(RANDOM LENGTH 16 LTCLIB_PC_TOKEN)
  set(LTCLIB_PC_MADE "${LTCLIB_PC_WORK}/${LTCLIB_PC_TOKEN}/ltclib.pc")
  configure_file("${LTCLIB_PC_TEMPLATE}" "${LTCLIB_PC_MADE}" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${LTCLIB_PC_DIR}" TYPE FILE FILES "${LTCLIB_PC_MADE}")
  file(REMOVE_RECURSE "${LTCLIB_PC_WORK}/${LTCLIB_PC_TOKEN}")
]] COMPONENT development)
