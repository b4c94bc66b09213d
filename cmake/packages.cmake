# The packages this tree makes, one per install component: LTPK_PACKAGES lists the
# components, LTPK_PACKAGE_<component> names each one's package.
#   cairn        the command line (no Qt), its manual page, completion and catalogue,
#                and the data folder's schema that the window shares
#   ltpk         the window, its help page, translation and the desktop's files
#   library      libltclib1, the shared library (a shared build only)
#   development  ltclib-dev: headers, the library's link, CMake package and ltclib.pc
set(LTPK_PACKAGE_cairn cairn)
set(LTPK_PACKAGE_ltpk ltpk)
set(LTPK_PACKAGE_library libltclib1)
set(LTPK_PACKAGE_development ltclib-dev)
set(LTPK_PACKAGES cairn)
if(TARGET ltpk)
  list(APPEND LTPK_PACKAGES ltpk)
endif()
if(LTCLIB_SHARED)
  list(APPEND LTPK_PACKAGES library)
endif()
list(APPEND LTPK_PACKAGES development)
