# cpack -G DEB: one package per install component (cmake/packages.cmake), as a
# distribution splits the tree. Configure for the packages' prefix, so that the
# library goes to the multiarch folder: -DCMAKE_INSTALL_PREFIX=/usr (test.sh does).
set(LTPK_MAINTAINER "Harbourline Packaging <packaging@harbourline.net>")
set(CPACK_PACKAGE_NAME ltpk)
set(CPACK_PACKAGE_VENDOR Harbourline)
set(CPACK_PACKAGE_CONTACT ${LTPK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LTPK_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# cpack packs what the build made (run it after the build), without building first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${LTPK_PACKAGES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE ltpk)
# The libraries each links (libxml2, zlib, ISA-L, Qt, the C++ runtime) from dpkg-shlibdeps;
# our own shared library by name, as it is not installed while packing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(LTPK_EXACT "(= ${PROJECT_VERSION})")
set(LTPK_LIBRARY_DEPENDS "")
if(LTCLIB_SHARED)
  set(LTPK_LIBRARY_DEPENDS ", libltclib1 ${LTPK_EXACT}")
endif()

set(CPACK_DEBIAN_CAIRN_PACKAGE_NAME cairn)
set(CPACK_DEBIAN_CAIRN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CAIRN_PACKAGE_DEPENDS "${LTPK_LIBRARY_DEPENDS}")
string(REGEX REPLACE "^, " "" CPACK_DEBIAN_CAIRN_PACKAGE_DEPENDS "${CPACK_DEBIAN_CAIRN_PACKAGE_DEPENDS}")
set(CPACK_DEBIAN_CAIRN_PACKAGE_RECOMMENDS "bash-completion")
# The first line of a description is its summary.
set(CPACK_DEBIAN_CAIRN_DESCRIPTION
   "build, show, check and unpack Cairn download documents
A Cairn tells a downloading client which files to fetch, from FTP and HTTP
servers or attached inside the Cairn, where to put them and how to update
them. The command-line program cairn builds a plain Cairn (.cr) or a Cairn
archive (.cra) with the files gzip-compressed and, with a code,
Blowfish-encrypted, and shows, checks, edits and unpacks such files.")

set(CPACK_DEBIAN_LTPK_PACKAGE_NAME ltpk)
set(CPACK_DEBIAN_LTPK_PACKAGE_SECTION net)
set(CPACK_DEBIAN_LTPK_PACKAGE_DEPENDS "cairn ${LTPK_EXACT}${LTPK_LIBRARY_DEPENDS}, xdg-utils")
set(CPACK_DEBIAN_LTPK_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-noto-cjk, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_LTPK_DESCRIPTION
   "compose Cairn download documents in a window
A Cairn tells a downloading client which files to fetch, from FTP and HTTP
servers or attached inside the Cairn, where to put them and how to update
them. The window ltpk gathers files and URLs by drag and drop, paste or
typing and saves a plain Cairn (.cr) or a Cairn archive (.cra) with the
files gzip-compressed and, with a code, Blowfish-encrypted, or mails it.")
# The MIME and desktop databases are brought up to date by their own packages'
# triggers on the folders this package fills.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/ltpk.triggers ${PROJECT_BINARY_DIR}/debian/ltpk/triggers COPYONLY)
set(CPACK_DEBIAN_LTPK_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/ltpk/triggers)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libltclib1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# The shlibs file that tells other packages' dpkg-shlibdeps to depend on it, and the
# ldconfig trigger (the overrides say why lintian's warning on the ldconfig calls stays).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/libltclib1.triggers ${PROJECT_BINARY_DIR}/debian/libltclib1/triggers
               COPYONLY)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/libltclib1/triggers)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/libltclib1.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME libltclib1 COMPONENT library)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
   "Cairn document library
The operation table of the Cairn document library: documents, plain Cairn
files and Cairn archives, the account and proxy store, and the tools
functions that cairn uses. This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ltclib-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
if(LTCLIB_SHARED)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libltclib1 ${LTPK_EXACT}")
else()
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libxml2-dev, zlib1g-dev, libisal-dev")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
   "Cairn document library (development files)
The operation table of the Cairn document library: documents, plain Cairn
files and Cairn archives, the account and proxy store. Use it by
find_package(ltclib CONFIG) with the target ltclib::ltclib, or by
pkg-config ltclib. This package holds the headers and the link.")

include(CPack)
