# Makes one gzipped manual page from its scdoc source, gzipped without a
# name or time in its header (as Debian wants: the same bytes every build).
# The page's title line gets the package and version ("checkers 1.0") as its
# footer, and its date is the release's, EPOCH (cmake/release_date.cmake),
# never the day of the build.
#   cmake -DSCDOC=... -DGZIP=... -DSOURCE=page.1.scd -DOUTPUT=page.1.gz
#         -DVERSION=1.0 -DEPOCH=seconds -P manpage.cmake

cmake_minimum_required(VERSION 3.25)

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
file(READ ${SOURCE} text)
if(NOT text MATCHES "^[A-Z0-9-]+\\([0-9]\\)\n")
  message(FATAL_ERROR "${SOURCE}: the first line is not a bare title such as NAME(1)")
endif()
string(FIND "${text}" "\n" end)
string(SUBSTRING "${text}" 0 ${end} title)
string(SUBSTRING "${text}" ${end} -1 text)
set(text "${title} \"checkers ${VERSION}\"${text}")
file(WRITE ${page}.titled.scd "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH} ${SCDOC}
                INPUT_FILE ${page}.titled.scd OUTPUT_FILE ${page} RESULT_VARIABLE rc)
file(REMOVE ${page}.titled.scd)
if(NOT rc EQUAL 0)
  file(REMOVE ${page})
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}")
endif()
