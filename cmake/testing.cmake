# Test helpers shared by the folders' CMakeLists.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The interpreter is the host's: a test command naming it must not be run
# through the target's emulator, which CMake would otherwise put in front.
set_target_properties(Python3::Interpreter PROPERTIES CROSSCOMPILING_EMULATOR "")

if(CMAKE_CROSSCOMPILING)
  # No GoogleTest is installed for the target: it is built here from the
  # sources Debian ships, with the project's compiler and flags. SYSTEM keeps
  # its headers out of the warnings the tests are held to.
  set(CHECKERS_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
      "GoogleTest sources, built for cross targets")
  set(BUILD_GMOCK OFF CACHE BOOL "")
  set(INSTALL_GTEST OFF CACHE BOOL "")
  add_subdirectory(${CHECKERS_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest_main) # older releases define no alias
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

# Under wine every test shares one prefix, made fresh by the test run, and one
# wineserver kept up by a fixture. Without it each run starts a server of
# its own whose helpers hold the test's output pipe for seconds; a server
# left attached to CTest's pipes would hang CTest.
set(CHECKERS_WINE_ENVIRONMENT "")
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _checkers_emulator)
get_filename_component(_checkers_emulator_name "${_checkers_emulator}" NAME)
if(WIN32 AND _checkers_emulator_name MATCHES "^wine")
  get_filename_component(_checkers_wine_dir "${_checkers_emulator}" DIRECTORY)
  set(CHECKERS_WINE_ENVIRONMENT
      WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all)
  foreach(action start stop)
    add_test(NAME wine_${action}
             COMMAND ${CMAKE_COMMAND} -DACTION=${action}
                     -DWINE=${_checkers_emulator}
                     -DWINESERVER=${_checkers_wine_dir}/wineserver
                     -P ${CMAKE_CURRENT_LIST_DIR}/wine-fixture.cmake)
    set_tests_properties(wine_${action} PROPERTIES
                         ENVIRONMENT "${CHECKERS_WINE_ENVIRONMENT}")
  endforeach()
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

# Gives a test that runs a target executable what the emulator needs.
function(checkers_emulated_test name)
  if(CHECKERS_WINE_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine
                         ENVIRONMENT "${CHECKERS_WINE_ENVIRONMENT}")
  endif()
endfunction()

# A unit-test binary from the given sources, linked with GoogleTest's main.
# It is one CTest test; under a cross build CTest runs it through
# CMAKE_CROSSCOMPILING_EMULATOR.
function(checkers_unit_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  checkers_emulated_test(${name})
endfunction()

# Line end that the platform's text-mode standard output produces.
if(WIN32)
  set(CHECKERS_EOL crlf)
else()
  set(CHECKERS_EOL lf)
endif()

# A test that runs one of the scripts in tests/ with the host's Python, the
# arguments after the script's name passed as they are: where the script
# runs one of the target's executables, the caller puts
# ${CMAKE_CROSSCOMPILING_EMULATOR} before it.
function(checkers_script_test name script)
  add_test(NAME ${name}
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/${script} ${ARGN})
  checkers_emulated_test(${name})
endfunction()

# An end-to-end table run by tests/e2e.py against the executable of target.
function(checkers_e2e_test name table target)
  checkers_script_test(${name} e2e.py --table ${table} --eol ${CHECKERS_EOL} --
                       ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
endfunction()
