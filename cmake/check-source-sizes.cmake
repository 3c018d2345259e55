# Fails when the README's size of a generated source ("`NAME.cpp` is about
# N lines" or "`NAME.cpp` about N lines") is more than a tenth off the
# source's real count of lines, so that the figure a reviewer reads stays
# true as the code changes.
#   cmake -DREADME=README.md -DSOURCES=a.cpp;b.cpp -P check-source-sizes.cmake

cmake_minimum_required(VERSION 3.25)

file(READ ${README} readme)
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
foreach(source IN LISTS SOURCES)
  get_filename_component(name ${source} NAME)
  string(REPLACE "." "\\." pattern ${name})
  if(NOT readme MATCHES "`${pattern}` (is )?about ([0-9,]+) lines")
    message(FATAL_ERROR "README.md states no size of ${name}")
  endif()
  string(REPLACE "," "" stated ${CMAKE_MATCH_2})
  file(READ ${source} text)
  string(REGEX REPLACE "[^\n]" "" text "${text}")
  string(LENGTH "${text}" count)
  math(EXPR low "${count} * 9 / 10")
  math(EXPR high "${count} * 11 / 10")
  if(stated LESS low OR stated GREATER high)
    message(FATAL_ERROR "README.md says ${name} is about ${stated} lines; it has ${count}")
  endif()
endforeach()
