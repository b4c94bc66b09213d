# ltclib_version_script(<output> <header>...): the linker's version script of the
# shared ltclib. It exports the C functions that the headers mark LTCLIB_API and the
# functions of namespace ltclib, each under the version LTCLIB_1, and nothing else
# (not the C++ runtime's templates our code instantiates). It is made again when a
# header changes, so a function marked in a header is exported without more ado.
function(ltclib_version_script output)
  set(entries "")
  foreach(header IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(READ ${header} text)
    # The C part of a header ends where its C++ namespace begins.
    string(FIND "${text}" "namespace ltclib {" cxx)
    if(NOT cxx EQUAL -1)
      string(SUBSTRING "${text}" 0 ${cxx} text)
    endif()
    string(REGEX MATCHALL "LTCLIB_API[^;(]*[ *][A-Za-z_][A-Za-z0-9_]*\\(" marked "${text}")
    foreach(declaration IN LISTS marked)
      string(REGEX REPLACE ".*[ *]([A-Za-z_][A-Za-z0-9_]*)\\($" "\\1" name "${declaration}")
      string(APPEND entries "    ${name};\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT
"LTCLIB_1 {
  global:
${entries}    extern \"C++\" {
      ltclib::*;
    };
  local:
    *;
};
")
endfunction()
