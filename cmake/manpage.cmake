# Makes one gzipped manual page from its scdoc source, gzipped without a
# name or time in its header (as Debian wants: the same bytes every build).
#   cmake -DSCDOC=... -DGZIP=... -DSOURCE=page.1.scd -DOUTPUT=page.1.gz -P manpage.cmake

cmake_minimum_required(VERSION 3.25)

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${page}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${page})
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}")
endif()
