# ltpk_compressed_file(<target> <input> <output>): <output> is <input> compressed as
# Debian ships documentation and manual pages (gzip -9n: best compression, no name
# or time stamp inside), made by the target <target> of the default build.
find_program(LTPK_GZIP gzip REQUIRED)
function(ltpk_compressed_file target input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${LTPK_GZIP} -9nc ${input} > ${output}
    DEPENDS ${input}
    COMMENT "Compressing ${output}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
