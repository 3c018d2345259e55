# Fails unless a generated source compiled at an older standard stops with
# the source's own word first: "compile with -std=c++17 or later", not a
# puzzle from deep inside its code.
#   cmake -DCOMPILER=c++ -DSOURCE=NAME.cpp -P check-old-standard.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${COMPILER} -std=c++14 -fsyntax-only ${SOURCE}
                RESULT_VARIABLE rc ERROR_VARIABLE diagnostics OUTPUT_QUIET)
string(REGEX MATCH "[^\n]*error[^\n]*" first "${diagnostics}")
if(rc EQUAL 0 OR NOT first MATCHES "compile with -std=c\\+\\+17 or later")
  message(FATAL_ERROR "${SOURCE} at -std=c++14 (status ${rc}), first error: ${first}")
endif()
