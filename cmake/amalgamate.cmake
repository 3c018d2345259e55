# Joins C++ sources into one translation unit, for the graders that compile a
# checker from one file themselves.
#   cmake -DOUTPUT=... -DSOURCES=a.cpp;b.cpp -DINCLUDE_DIRS=dir;dir
#         [-DROOT=...] [-DHEADER=file;file] [-DNAME=...] [-DPROTOCOL=...]
#         [-DVERSION=...] [-DDEPFILE=...] -P amalgamate.cmake
#
# Each source is copied in order. An #include (quoted or angled) of a file
# found next to the including file (quoted only) or in INCLUDE_DIRS is
# replaced by that file's text the first time and dropped after, recursively;
# `#pragma once` goes. Every other #include (the system's headers, a header
# the grader supplies such as testlib.h) stays as written. The text of the
# HEADER files comes first. In them and in a source whose name ends in .in
# (a template, such as the main made for each checker), @NAME@, @PROTOCOL@
# and @VERSION@ become NAME, PROTOCOL and VERSION before its includes are
# read. Each copied file is marked by its path relative to ROOT, and again
# where its own text goes on after a header copied into it. DEPFILE, when
# given, lists every file read, for the build to know when to run this
# again.

cmake_minimum_required(VERSION 3.25)

set_property(GLOBAL PROPERTY amalgamate_seen "")

# A template's text with its @...@ names replaced.
macro(substitute text)
  foreach(variable NAME PROTOCOL VERSION)
    string(REPLACE "@${variable}@" "${${variable}}" ${text} "${${text}}")
  endforeach()
endmacro()

# How a copied file is named in the output: by its path in the project, or
# else as it was included.
function(shown_name path included out)
  if(ROOT)
    cmake_path(IS_PREFIX ROOT "${path}" NORMALIZE inside)
    if(inside)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE path)
      set(${out} "${path}" PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} "${included}" PARENT_SCOPE)
endfunction()

# The file an include names, or "" when it is not ours to copy.
function(resolve name quoted from_dir out)
  set(candidates "")
  if(quoted)
    list(APPEND candidates "${from_dir}/${name}")
  endif()
  foreach(dir IN LISTS INCLUDE_DIRS)
    list(APPEND candidates "${dir}/${name}")
  endforeach()
  foreach(candidate IN LISTS candidates)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      file(REAL_PATH "${candidate}" real)
      set(${out} "${real}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Within expand: where a file's own text goes on after a copied header,
# marks it as the file's again (not for blank lines between two includes).
macro(mark_continued piece)
  if(continued AND "${${piece}}" MATCHES "[^ \t\n]")
    set(${piece} "\n// ---- ${shown}, continued ----${${piece}}")
    set(continued FALSE)
  endif()
endmacro()

# The text of path with its includes expanded; "" once path has been copied.
function(expand path included out)
  file(REAL_PATH "${path}" real)
  get_property(seen GLOBAL PROPERTY amalgamate_seen)
  if(real IN_LIST seen)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY amalgamate_seen "${real}")
  get_filename_component(dir "${real}" DIRECTORY)
  shown_name("${path}" "${included}" shown)

  file(READ "${real}" rest)
  if(real MATCHES "\\.in$")
    substitute(rest)
  endif()
  string(REGEX REPLACE "(^|\n)[ \t]*#[ \t]*pragma[ \t]+once[^\n]*" "\\1" rest "${rest}")
  set(rest "\n${rest}")
  set(text "")
  set(continued FALSE)
  set(pattern "\n[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">][^\n]*")
  while(TRUE)
    string(REGEX MATCH "${pattern}" line "${rest}")
    if(line STREQUAL "")
      break()
    endif()
    set(opening "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    string(FIND "${rest}" "${line}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(LENGTH "${line}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    mark_continued(before)
    string(APPEND text "${before}")
    if(opening STREQUAL "\"")
      set(quoted TRUE)
    else()
      set(quoted FALSE)
    endif()
    resolve("${name}" ${quoted} "${dir}" found)
    if(found)
      expand("${found}" "${name}" inner)
      if(NOT inner STREQUAL "")
        string(APPEND text "\n${inner}")
        set(continued TRUE)
      endif()
    else()
      string(APPEND text "${line}")
    endif()
  endwhile()
  mark_continued(rest)
  string(APPEND text "${rest}")
  string(REGEX REPLACE "^\n" "" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(APPEND text "\n")
  set(${out} "// ---- ${shown} ----\n${text}" PARENT_SCOPE)
endfunction()

set(result "")
foreach(header IN LISTS HEADER)
  file(READ "${header}" text)
  substitute(text)
  string(APPEND result "${text}")
endforeach()
foreach(source IN LISTS SOURCES)
  expand("${source}" "${source}" text)
  if(NOT text STREQUAL "")
    string(APPEND result "\n${text}")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${result}")

if(DEPFILE)
  get_property(seen GLOBAL PROPERTY amalgamate_seen)
  set(rule "${OUTPUT}:")
  foreach(path IN LISTS HEADER seen)
    string(REPLACE " " "\\ " path "${path}")
    string(APPEND rule " \\\n  ${path}")
  endforeach()
  file(WRITE "${DEPFILE}" "${rule}\n")
endif()
