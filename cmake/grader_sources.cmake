# The checker sources for the graders that compile a checker themselves, one
# C++ file each, joined by cmake/amalgamate.cmake from a main and the sources
# of the targets it links, as the targets list them (a file added to or
# renamed in a target follows by itself):
#
# - the testlib checker sources (testlib/NAME.cpp), which include the
#   grader's testlib.h: protocols/testlib_main.cpp.in over the checker's
#   adapter, protocols_NAME, and what it links;
# - the Kattis output-validator sources (kattis/NAME.cpp), which need nothing
#   but the C++ library: the main of the NAME-kattis executable
#   (protocols/main.cpp.in) over protocols_NAME and protocols_kattis, so that
#   each judges exactly as the executable does.
#
# Each source holds only what its checker and protocol use: rowmatch's hold
# no halfcut code and no fast_float, the testlib sources no file writer.
#
# All our code without a main is also joined and compiled here, with no
# include folder of ours and the build's warnings, so that two files'
# internal names meeting in one translation unit break the build, not a
# grader's compile.

# The targets that targets link, themselves first, each once.
function(checkers_link_closure out)
  set(closure ${ARGN})
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
      if(TARGET ${link} AND NOT link IN_LIST closure)
        list(APPEND closure ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# The source files of the targets that targets link, and the include folders
# their headers are found in.
function(checkers_closure_sources sources_out dirs_out)
  checkers_link_closure(targets ${ARGN})
  set(sources "")
  set(include_dirs "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(target_sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(source IN LISTS target_sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        list(APPEND sources ${source})
      endforeach()
    endif()
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs)
      list(APPEND include_dirs ${dirs})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  list(REMOVE_DUPLICATES include_dirs)
  set(${sources_out} ${sources} PARENT_SCOPE)
  set(${dirs_out} ${include_dirs} PARENT_SCOPE)
endfunction()

# Joins the main with the sources of the targets into output.
function(checkers_amalgamate output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;PROTOCOL;HEADER;MAIN" "TARGETS")
  checkers_closure_sources(sources include_dirs ${arg_TARGETS})
  list(PREPEND sources ${arg_MAIN})
  # fast_float's notice where its headers are copied in.
  checkers_link_closure(targets ${arg_TARGETS})
  if(arg_HEADER AND "FastFloat::fast_float" IN_LIST targets)
    list(APPEND arg_HEADER ${PROJECT_SOURCE_DIR}/cmake/fast_float_notice.in)
  endif()
  set(header "")
  if(arg_HEADER)
    set(header "-DHEADER=${arg_HEADER}")
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DSOURCES=${sources}"
            "-DINCLUDE_DIRS=${include_dirs}" -DROOT=${PROJECT_SOURCE_DIR} ${header}
            -DNAME=${arg_NAME} -DPROTOCOL=${arg_PROTOCOL} -DVERSION=${PROJECT_VERSION}
            -DDEPFILE=${output}.d -P ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
    DEPFILE ${output}.d
    COMMENT "Joining ${arg_NAME} ${arg_PROTOCOL} into one source"
    VERBATIM)
endfunction()

set(CHECKERS_TESTLIB_SOURCE_DIR ${CMAKE_BINARY_DIR}/testlib)
set(CHECKERS_KATTIS_SOURCE_DIR ${CMAKE_BINARY_DIR}/kattis)
set(CHECKERS_TESTLIB_SOURCES "")
set(CHECKERS_KATTIS_SOURCES "")
set(_joined_targets "")
foreach(checker IN LISTS CHECKERS_CHECKER_NAMES)
  set(output ${CHECKERS_TESTLIB_SOURCE_DIR}/${checker}.cpp)
  checkers_amalgamate(${output} NAME ${checker} PROTOCOL testlib
                      HEADER ${PROJECT_SOURCE_DIR}/cmake/testlib_source_header.in
                      MAIN ${PROJECT_SOURCE_DIR}/protocols/testlib_main.cpp.in
                      TARGETS protocols_${checker})
  list(APPEND CHECKERS_TESTLIB_SOURCES ${output})

  set(output ${CHECKERS_KATTIS_SOURCE_DIR}/${checker}.cpp)
  checkers_amalgamate(${output} NAME ${checker} PROTOCOL kattis
                      HEADER ${PROJECT_SOURCE_DIR}/cmake/kattis_source_header.in
                      MAIN ${PROJECT_SOURCE_DIR}/protocols/main.cpp.in
                      TARGETS protocols_${checker} protocols_kattis)
  list(APPEND CHECKERS_KATTIS_SOURCES ${output})
  list(APPEND _joined_targets protocols_${checker})
endforeach()
add_custom_target(grader_sources ALL DEPENDS ${CHECKERS_TESTLIB_SOURCES}
                                             ${CHECKERS_KATTIS_SOURCES})

set(CHECKERS_JOINED_SOURCE ${CMAKE_BINARY_DIR}/joined-without-main.cpp)
checkers_amalgamate(${CHECKERS_JOINED_SOURCE} NAME joined TARGETS ${_joined_targets}
                    protocols_kattis)
add_library(grader_sources_joined OBJECT ${CHECKERS_JOINED_SOURCE})
