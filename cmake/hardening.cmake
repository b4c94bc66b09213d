# The hardening Debian builds its packages with: fortified C library calls, the
# strong stack protector, full RELRO and position-independent executables. Off in
# the sanitizer and fuzz builds, which check the code rather than ship it.
option(LTPK_HARDENING "Build with -D_FORTIFY_SOURCE=2, -fstack-protector-strong, -z relro -z now and PIE" ON)
if(LTPK_HARDENING AND NOT (LTPK_SANITIZE OR LTPK_TSAN OR LTPK_FUZZ))
  # Fortification needs the optimizer; -U first, so a definition in CMAKE_CXX_FLAGS gives way.
  add_compile_options(-fstack-protector-strong
                      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro,-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
