# Test helpers shared by the folders' CMakeLists.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(GTest REQUIRED)

# A unit-test binary from the given sources, linked with GoogleTest's main.
# It is one CTest test; under a cross build CTest runs it through
# CMAKE_CROSSCOMPILING_EMULATOR.
function(checkers_unit_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# Line end that the platform's text-mode standard output produces.
if(WIN32)
  set(CHECKERS_EOL crlf)
else()
  set(CHECKERS_EOL lf)
endif()

# An end-to-end table run by tests/e2e.py against the executable of target.
function(checkers_e2e_test name table target)
  add_test(NAME ${name}
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/e2e.py
                   --table ${table} --eol ${CHECKERS_EOL} --
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
endfunction()
