# The floors of the program, kept apart by the build. Sources include headers by
# their folder ("model/uadata.h"), and each target's include path reaches only the
# folders it may use: every folder is seen through a link of its own in the build
# tree, so an include of a floor above, or of one not linked, does not build.

set(LTPK_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# ltpk_folder_include(<target> <scope> <folder>): <target> may include "<folder>/...".
function(ltpk_folder_include target scope folder)
  string(MAKE_C_IDENTIFIER ${folder} name)
  set(root ${LTPK_INCLUDE_ROOT}/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()

# ltpk_public_headers(<target> <header>...): the headers the users of <target> see,
# each by its path from the top of the tree; no other header of its folder.
function(ltpk_public_headers target)
  set(root ${LTPK_INCLUDE_ROOT}/${target}_public)
  foreach(header IN LISTS ARGN)
    get_filename_component(parent ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

# ltpk_floor(<target> <folder> [PRIVATE]): the static library of one folder's
# sources; its headers are its interface unless PRIVATE is given.
function(ltpk_floor target folder)
  set(scope PUBLIC)
  if(ARGN STREQUAL "PRIVATE")
    set(scope PRIVATE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  ltpk_folder_include(${target} ${scope} ${folder})
  # Hidden unless marked LTCLIB_API, so that the shared ltclib exports its own face
  # only; position-independent, so that it can go into that shared object.
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                             POSITION_INDEPENDENT_CODE ON)
endfunction()
