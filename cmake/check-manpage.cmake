# Fails unless groff formats a gzipped manual page without a warning.
#   cmake -DGROFF=... -DGZIP=... -DPAGE=page.1.gz -P check-manpage.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GZIP} -dc ${PAGE}
                COMMAND ${GROFF} -man -ww -z
                ERROR_VARIABLE warnings RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0" OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z on ${PAGE} (status ${results}):\n${warnings}")
endif()
