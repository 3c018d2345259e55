# CTest fixture for the tests that run under wine.
#   cmake -DACTION=start|stop -DWINE=... -DWINESERVER=... -P wine-fixture.cmake
# WINEPREFIX (absolute) and WINEDEBUG come from the environment.
#
# start: stops a server left over from an interrupted run, makes the prefix
# anew and starts a persistent wineserver. Every wine process gets its output
# sent to /dev/null: one that inherits CTest's pipe would keep this test
# running until it exits. The server stops by itself once it has had no
# client for ten minutes, should the stop test never run.
# stop: stops the server and, with it, wine's helper processes.

cmake_minimum_required(VERSION 3.25)

set(prefix "$ENV{WINEPREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  message(FATAL_ERROR "WINEPREFIX must be an absolute path, not '${prefix}'")
endif()

function(wine_run)
  execute_process(COMMAND ${ARGN} INPUT_FILE /dev/null OUTPUT_FILE /dev/null
                  ERROR_FILE /dev/null RESULT_VARIABLE rc)
  set(rc ${rc} PARENT_SCOPE)
endfunction()

if(ACTION STREQUAL "start")
  if(EXISTS "${prefix}")
    wine_run(${WINESERVER} -k)
    file(REMOVE_RECURSE "${prefix}")
  endif()
  file(MAKE_DIRECTORY "${prefix}")
  wine_run(${WINESERVER} -p600)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wineserver did not start: ${rc}")
  endif()
  wine_run(${WINE} wineboot -i)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wineboot failed: ${rc}")
  endif()
elseif(ACTION STREQUAL "stop")
  wine_run(${WINESERVER} -k)
else()
  message(FATAL_ERROR "ACTION must be start or stop, not '${ACTION}'")
endif()
