# The drop-in fragments for the graders (cmake/grader_fragments.cmake): per
# checker a Kattis problem package in the legacy and the 2023-07 formats, a
# DOMjudge problem zip, a DMOJ init.yml, a CMS task and Polygon checker
# tests, each an example problem (packaging/graders/NAME/) around the
# checker's generated source or executable. Made into build/graders/ and
# installed in share/checkers/graders/ (graders/ of the Windows ZIP).

set(CHECKERS_GRADERS_DIR ${CMAKE_BINARY_DIR}/graders)
# The DOMjudge zip is made by Info-ZIP's zip, which writes the same bytes
# every time where told to.
find_program(CHECKERS_ZIP zip REQUIRED)
set(_fragments "")
set(_link "")
if(WIN32)
  set(_link -DCHECKER_LINK=OFF)
endif()
foreach(checker IN LISTS CHECKERS_CHECKER_NAMES)
  set(problem ${PROJECT_SOURCE_DIR}/packaging/graders/${checker})
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${problem}/* ${PROJECT_SOURCE_DIR}/examples/${checker}/*)
  set(stamp ${CHECKERS_GRADERS_DIR}/.${checker}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DNAME=${checker} -DPROBLEM=${problem}
            -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples/${checker}
            -DTESTLIB_SOURCE=${CHECKERS_TESTLIB_SOURCE_DIR}/${checker}.cpp
            -DKATTIS_SOURCE=${CHECKERS_KATTIS_SOURCE_DIR}/${checker}.cpp
            -DOUTPUT=${CHECKERS_GRADERS_DIR}/${checker} -DEPOCH=${CHECKERS_SOURCE_DATE_EPOCH}
            -DZIP=${CHECKERS_ZIP} ${_link} -P ${PROJECT_SOURCE_DIR}/cmake/grader_fragments.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/grader_fragments.cmake ${inputs}
            ${CHECKERS_TESTLIB_SOURCE_DIR}/${checker}.cpp
            ${CHECKERS_KATTIS_SOURCE_DIR}/${checker}.cpp
    COMMENT "Grader fragments of ${checker}"
    VERBATIM)
  list(APPEND _fragments ${stamp})
endforeach()
add_custom_target(grader_fragments ALL DEPENDS ${_fragments})
# The sources are made by a target of this folder, which other generators
# than Ninja need to know.
add_dependencies(grader_fragments grader_sources)
