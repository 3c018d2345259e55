# Makes one checker's drop-in fragments for the graders, from its example
# problem (packaging/graders/NAME/) and its generated sources, into OUTPUT:
#
#   kattis-legacy/NAME/    a Kattis problem package, legacy format: the
#                          output validator source in output_validators/NAME/
#   kattis-2023-07/NAME/   the same in the 2023-07-draft format, the validator
#                          in output_validator/
#   domjudge/NAME.zip      the legacy package as DOMjudge imports it, with
#                          domjudge-problem.ini
#   dmoj/NAME/             init.yml, the tests and the testlib source
#   cms/NAME/              a task in CMS's Italian format: task.yaml, the
#                          tests, check/checker (a link to NAME-cms)
#   polygon/NAME/          the checker with its checker tests and their
#                          expected verdicts, as Polygon's problem.xml names
#                          them (the outputs and answers as NN.output and
#                          NN.answer: NN.o and NN.a would pass for objects
#                          and static libraries)
#
#   cmake -DNAME=... -DPROBLEM=packaging/graders/NAME -DEXAMPLES=examples/NAME
#         -DTESTLIB_SOURCE=... -DKATTIS_SOURCE=... -DOUTPUT=... -DEPOCH=...
#         -DZIP=zip [-DCHECKER_LINK=OFF] -P grader_fragments.cmake
#
# CHECKER_LINK=OFF (the Windows ZIP, which holds no links) leaves CMS's
# check/checker out: copy NAME-cms.exe's Linux twin there.

cmake_minimum_required(VERSION 3.25)
include(${PROBLEM}/problem.cmake) # TITLE, UUID

# Writes the texts, joined, as a file's whole content.
function(put path)
  string(CONCAT text ${ARGN})
  get_filename_component(dir ${path} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${path} "${text}")
endfunction()
function(copy from to)
  get_filename_component(dir ${to} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${from} ${to})
endfunction()

file(REMOVE_RECURSE ${OUTPUT})
file(GLOB_RECURSE data RELATIVE ${PROBLEM}/data ${PROBLEM}/data/*)
list(SORT data)

# --- Kattis, both formats ---
foreach(format legacy 2023-07)
  set(dir ${OUTPUT}/kattis-${format}/${NAME})
  foreach(file IN LISTS data)
    copy(${PROBLEM}/data/${file} ${dir}/data/${file})
  endforeach()
  foreach(kind accepted wrong_answer)
    copy(${PROBLEM}/${kind}.py ${dir}/submissions/${kind}/${kind}.py)
  endforeach()
  copy(${PROBLEM}/input_validator.py ${dir}/input_validators/validate.py)
  if(format STREQUAL "legacy")
    put(${dir}/problem.yaml "name: ${TITLE}\nlicense: public domain\nvalidation: custom\n")
    copy(${PROBLEM}/statement.tex ${dir}/problem_statement/problem.en.tex)
    copy(${KATTIS_SOURCE} ${dir}/output_validators/${NAME}/${NAME}.cpp)
  else()
    # A custom output validator is the one in output_validator/.
    put(${dir}/problem.yaml "problem_format_version: 2023-07-draft\nname: ${TITLE}\n"
                            "uuid: ${UUID}\nlicense: public domain\n")
    copy(${PROBLEM}/statement.md ${dir}/statement/problem.en.md)
    copy(${KATTIS_SOURCE} ${dir}/output_validator/${NAME}.cpp)
  endif()
endforeach()

# --- DOMjudge: the legacy package zipped, problem.yaml at the top ---
set(staging ${OUTPUT}/domjudge-staging)
file(COPY ${OUTPUT}/kattis-legacy/${NAME}/ DESTINATION ${staging})
put(${staging}/domjudge-problem.ini "name = ${TITLE}\ntimelimit = 2\n")
file(GLOB_RECURSE entries RELATIVE ${staging} ${staging}/*)
list(SORT entries)
file(MAKE_DIRECTORY ${OUTPUT}/domjudge)
# Info-ZIP's zip, with no extra fields (-X), whose access and change times
# would differ from build to build, and the release's date as every file's
# time (in UTC: a zip's times are local).
execute_process(COMMAND find ${staging} -exec touch -h -d @${EPOCH} {} + RESULT_VARIABLE rc)
if(rc EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -q
                          ${OUTPUT}/domjudge/${NAME}.zip ${entries}
                  WORKING_DIRECTORY ${staging} RESULT_VARIABLE rc)
endif()
file(REMOVE_RECURSE ${staging})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot zip ${NAME}'s DOMjudge package")
endif()

# --- DMOJ: the tests, the testlib source as a bridged checker ---
set(dir ${OUTPUT}/dmoj/${NAME})
set(cases "")
foreach(file IN LISTS data)
  if(file MATCHES "^(sample|secret)/(.*)\\.in$")
    set(base ${CMAKE_MATCH_1}-${CMAKE_MATCH_2})
    copy(${PROBLEM}/data/${file} ${dir}/${base}.in)
    string(REGEX REPLACE "\\.in$" ".ans" answer ${file})
    copy(${PROBLEM}/data/${answer} ${dir}/${base}.ans)
    string(APPEND cases "- {in: ${base}.in, out: ${base}.ans, points: 1}\n")
  endif()
endforeach()
copy(${TESTLIB_SOURCE} ${dir}/${NAME}.cpp)
put(${dir}/init.yml "checker:\n  name: bridged\n  args:\n    files: ${NAME}.cpp\n"
                    "    lang: CPP17\n    type: testlib\ntest_cases:\n${cases}")

# --- CMS, Italian format: input/inputN.txt, output/outputN.txt ---
set(dir ${OUTPUT}/cms/${NAME})
set(n 0)
foreach(file IN LISTS data)
  if(file MATCHES "\\.in$")
    copy(${PROBLEM}/data/${file} ${dir}/input/input${n}.txt)
    string(REGEX REPLACE "\\.in$" ".ans" answer ${file})
    copy(${PROBLEM}/data/${answer} ${dir}/output/output${n}.txt)
    math(EXPR n "${n} + 1")
  endif()
endforeach()
put(${dir}/task.yaml "name: ${NAME}\ntitle: ${TITLE}\ntime_limit: 2\nmemory_limit: 256\n"
                     "n_input: ${n}\ninfile: ''\noutfile: ''\npublic_testcases: all\n")
# The checker CMS runs on its workers: the installed executable, six folders
# up from check/ in /usr/share/checkers/graders/cms/NAME/ (and in the
# .tar.gz's share/), in bin/. Copy the task with cp -rL to take it along.
if(NOT CHECKER_LINK STREQUAL "OFF")
  file(MAKE_DIRECTORY ${dir}/check)
  file(CREATE_LINK ../../../../../../bin/${NAME}-cms ${dir}/check/checker SYMBOLIC)
endif()

# --- Polygon: the checker and its tests ---
set(dir ${OUTPUT}/polygon/${NAME})
copy(${TESTLIB_SOURCE} ${dir}/files/check.cpp)
file(STRINGS ${PROBLEM}/polygon-tests lines REGEX "^[^#]")
set(tests "")
set(n 0)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^ ]+) +([^ ]+)$" _ "${line}")
  set(example ${EXAMPLES}/${CMAKE_MATCH_1})
  math(EXPR n "${n} + 1")
  string(LENGTH ${n} digits)
  set(test ${n})
  if(digits EQUAL 1)
    set(test 0${n})
  endif()
  set(to ${dir}/files/tests/checker-tests/${test})
  if(EXISTS ${example}/reference) # rowmatch: the reference is the input and the jury's answer
    copy(${example}/reference ${to})
    copy(${example}/reference ${to}.answer)
  else() # halfcut: the jury's answer is not read; the output again
    copy(${example}/input ${to})
    copy(${example}/answer ${to}.answer)
  endif()
  copy(${example}/answer ${to}.output)
  string(APPEND tests "      <test verdict=\"${CMAKE_MATCH_2}\"/>\n")
endforeach()
put(${dir}/checker.xml
    "<checker type=\"testlib\">\n"
    "  <source path=\"files/check.cpp\" type=\"cpp.g++17\"/>\n"
    "  <copy path=\"check.cpp\"/>\n"
    "  <testset>\n"
    "    <test-count>${n}</test-count>\n"
    "    <input-path-pattern>files/tests/checker-tests/%02d</input-path-pattern>\n"
    "    <output-path-pattern>files/tests/checker-tests/%02d.output</output-path-pattern>\n"
    "    <answer-path-pattern>files/tests/checker-tests/%02d.answer</answer-path-pattern>\n"
    "    <tests>\n${tests}    </tests>\n"
    "  </testset>\n"
    "</checker>\n")
