# The testlib checker sources: for each checker one C++ file that includes
# the grader's testlib.h and holds everything else it needs, joined by
# cmake/amalgamate.cmake from protocols/testlib_main.cpp.in and the sources
# of protocols_judgement and of every library it links, as the targets list
# them: a file added to or renamed in a target follows by itself.
#
# The joined code without a main is also compiled here, with no include
# folder of ours and the build's warnings, so that two files' internal names
# meeting in one translation unit break the build, not a grader's compile.

# The targets target links, itself first, each once.
function(checkers_link_closure target out)
  set(closure ${target})
  set(pending ${target})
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

checkers_link_closure(protocols_judgement _testlib_targets)
set(_testlib_sources "")
set(_testlib_include_dirs "")
foreach(target IN LISTS _testlib_targets)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      list(APPEND _testlib_sources ${source})
    endforeach()
  endif()
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    list(APPEND _testlib_include_dirs ${dirs})
  endif()
endforeach()
list(REMOVE_DUPLICATES _testlib_include_dirs)

set(CHECKERS_TESTLIB_SOURCE_DIR ${CMAKE_BINARY_DIR}/testlib)
set(CHECKERS_TESTLIB_SOURCES "")
function(checkers_amalgamate output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME" "SOURCES")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DSOURCES=${arg_SOURCES}"
            "-DINCLUDE_DIRS=${_testlib_include_dirs}" -DROOT=${PROJECT_SOURCE_DIR}
            -DHEADER=${PROJECT_SOURCE_DIR}/cmake/testlib_source_header.in
            -DNAME=${arg_NAME} -DVERSION=${PROJECT_VERSION} -DDEPFILE=${output}.d
            -P ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
    DEPFILE ${output}.d
    COMMENT "Joining ${arg_NAME} into one source"
    VERBATIM)
endfunction()

foreach(checker IN LISTS CHECKERS_CHECKER_NAMES)
  set(output ${CHECKERS_TESTLIB_SOURCE_DIR}/${checker}.cpp)
  checkers_amalgamate(${output} NAME ${checker}
                      SOURCES ${PROJECT_SOURCE_DIR}/protocols/testlib_main.cpp.in
                              ${_testlib_sources})
  list(APPEND CHECKERS_TESTLIB_SOURCES ${output})
endforeach()
add_custom_target(testlib_sources ALL DEPENDS ${CHECKERS_TESTLIB_SOURCES})

set(_testlib_body ${CHECKERS_TESTLIB_SOURCE_DIR}/joined-without-main.cpp)
checkers_amalgamate(${_testlib_body} NAME joined SOURCES ${_testlib_sources})
add_library(testlib_sources_joined OBJECT ${_testlib_body})
