# Writes the manual page cairn.1 from the program's own help texts, so that the page
# says what --help says: help2man formats "cairn --help", and each command's
# "cairn COMMAND --help" becomes a subsection of COMMANDS.
# The static sections name the installed data folder (@DATA_FOLDER@).
#   cmake -DHELP2MAN=... -DCAIRN=... -DSTATIC_INCLUDE=cairn.h2m -DDATA_FOLDER=/usr/share/ltpk -DWORK=dir
#         -DOUTPUT=cairn.1 -P cairn_man.cmake
foreach(variable HELP2MAN CAIRN STATIC_INCLUDE DATA_FOLDER WORK OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "cairn_man.cmake: ${variable} is not set")
  endif()
endforeach()

# The page is written in the C locale, whatever the builder's locale.
set(ENV{LC_ALL} C)
set(ENV{LANGUAGE} "")

function(run_help2man output)
  execute_process(COMMAND ${HELP2MAN} --no-info ${ARGN} ${CAIRN}
                  OUTPUT_VARIABLE page RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "help2man ${ARGN}: ${errors}")
  endif()
  set(${output} "${page}" PARENT_SCOPE)
endfunction()

# The commands, as the program's help lists them under "Commands:".
execute_process(COMMAND ${CAIRN} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${CAIRN} --help failed")
endif()
string(REGEX MATCH "\nCommands:\n([^\n]+\n)+" listing "${help}")
string(REGEX MATCHALL "\n  [a-z]+ " names "${listing}")
if(NOT names)
  message(FATAL_ERROR "${CAIRN} --help lists no commands")
endif()

set(include "[COMMANDS]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" command)
  run_help2man(page "--help-option=${command} --help")
  # Keep the synopsis and everything after the description's heading.
  string(REGEX MATCH "\n\\.SH SYNOPSIS\n(.*)\n\\.SH DESCRIPTION\n(.*)$" found "${page}")
  if(NOT found)
    message(FATAL_ERROR "help2man wrote no synopsis and description for ${command}")
  endif()
  set(synopsis "${CMAKE_MATCH_1}")
  set(body "${CMAKE_MATCH_2}")
  # The copyright stands once, at the end of the whole page.
  string(REGEX REPLACE "\n\\.SH COPYRIGHT\n.*$" "\n" body "${body}")
  # A heading inside a command's help ("Options:") becomes a bold line of its subsection.
  string(REGEX REPLACE "(^|\n)\\.S[HS] OPTIONS\n" "\\1.PP\n\\\\fBOptions:\\\\fR\n" body "${body}")
  string(REGEX REPLACE "(^|\n)\\.S[HS] \"?([^\n\"]*)\"?\n" "\\1.PP\n\\\\fB\\2\\\\fR\n" body "${body}")
  string(APPEND include ".SS \"cairn ${command}\"\n${synopsis}\n.PP\n${body}\n")
endforeach()

file(READ ${STATIC_INCLUDE} fixed)
string(FIND "${fixed}" "[" sections)  # after its opening comment
string(SUBSTRING "${fixed}" ${sections} -1 fixed)
string(CONFIGURE "${fixed}" fixed @ONLY)
string(APPEND include "\n${fixed}")
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/cairn.h2m "${include}")
run_help2man(page --name=${NAME} --include=${WORK}/cairn.h2m)
# One example a line, as the help shows them (help2man would fill them into one paragraph).
string(REGEX MATCH "\n\\.SH EXAMPLES\n\\.IP\n(([^.][^\n]*\n)+)" examples "${page}")
if(examples)
  string(REPLACE "${examples}" "\n.SH EXAMPLES\n.nf\n${CMAKE_MATCH_1}.fi\n" page "${page}")
endif()
file(WRITE ${OUTPUT} "${page}")
