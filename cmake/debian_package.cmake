# cpack -G DEB: two packages, "ltpk" (the programs, their data, the desktop's files,
# manual pages and completion) and "ltclib-dev" (the library for other projects).
set(CPACK_PACKAGE_NAME ltpk)
set(CPACK_PACKAGE_VENDOR Harbourline)
set(CPACK_PACKAGE_CONTACT Harbourline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# cpack packs what the build made (run it after the build), without building first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ltpk)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION net)
# The libraries the programs link (Qt, libxml2, zlib, the C++ runtime) from dpkg-shlibdeps.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "fonts-noto-cjk, shared-mime-info, desktop-file-utils, bash-completion")
# The first line of a description is its summary.
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
   "Lattice Packwright Pro: compose Cairn download documents
A Cairn tells a downloading client which files to fetch, from FTP and HTTP
servers or attached inside the Cairn, where to put them and how to update
them. The window ltpk gathers files and URLs and saves a plain Cairn (.cr) or
a Cairn archive (.cra) with the files gzip-compressed and, with a code,
Blowfish-encrypted; the command-line program cairn builds, shows, checks and
unpacks the same files.")
# The MIME and desktop databases are brought up to date by their own packages'
# triggers on the folders this package fills.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/triggers ${PROJECT_BINARY_DIR}/debian/triggers COPYONLY)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ltclib-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libxml2-dev, zlib1g-dev, libisal-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
   "The Cairn document library (static), for other programs
The operation table of the Cairn document library: documents, archives, the
account and proxy store. Use it by find_package(ltclib CONFIG) with the target
ltclib::ltclib, or by pkg-config ltclib.")

include(CPack)
