# The manual pages, written once in scdoc (docs/man/): one page for each
# executable, the protocol executables' pages made from one source per
# protocol for both checkers. Built gzipped, as Debian installs them, into
# build/man/. Without scdoc the executables still build and CHECKERS_MANPAGES
# is empty: the packages then hold no pages, so a package build wants scdoc,
# and configuring says so.

find_program(CHECKERS_SCDOC scdoc)
find_program(CHECKERS_GZIP gzip)
set(CHECKERS_MANPAGES "")
if(NOT CHECKERS_SCDOC OR NOT CHECKERS_GZIP)
  message(WARNING "No scdoc (or gzip): the manual pages are not built, and the packages "
                  "(cpack) will have no manual pages. Install scdoc (apt-get install scdoc) "
                  "to build them.")
  return()
endif()

set(_man_dir ${CMAKE_BINARY_DIR}/man)
set(_man_pages "")
foreach(page IN LISTS CHECKERS_CHECKER_NAMES ITEMS checkers)
  list(APPEND _man_pages ${page}:${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd)
endforeach()
set(_files_rowmatch "The jury's answer is the reference and the output the answer; the input is not read.")
set(_files_halfcut "The input and the output are read; the jury's answer is not, and may be empty.")
foreach(NAME IN LISTS CHECKERS_CHECKER_NAMES)
  string(TOUPPER ${NAME} NAME_UPPER)
  set(FILES "${_files_${NAME}}")
  foreach(protocol IN LISTS CHECKERS_PROTOCOL_NAMES)
    set(source ${_man_dir}/${NAME}-${protocol}.1.scd)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${protocol}.1.scd.in ${source} @ONLY)
    list(APPEND _man_pages ${NAME}-${protocol}:${source})
  endforeach()
endforeach()

foreach(entry IN LISTS _man_pages)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 page)
  list(GET entry 1 source)
  set(output ${_man_dir}/${page}.1.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSCDOC=${CHECKERS_SCDOC} -DGZIP=${CHECKERS_GZIP}
            -DSOURCE=${source} -DOUTPUT=${output} -DVERSION=${PROJECT_VERSION}
            -DEPOCH=${CHECKERS_SOURCE_DATE_EPOCH} -P ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
    COMMENT "Manual page ${page}(1)"
    VERBATIM)
  list(APPEND CHECKERS_MANPAGES ${output})
endforeach()
add_custom_target(manpages ALL DEPENDS ${CHECKERS_MANPAGES})

# Every page formats without a warning.
if(CHECKERS_TESTS)
  find_program(CHECKERS_GROFF groff)
  if(CHECKERS_GROFF)
    foreach(page IN LISTS CHECKERS_MANPAGES)
      get_filename_component(name ${page} NAME)
      add_test(NAME manpage_${name}
               COMMAND ${CMAKE_COMMAND} -DGROFF=${CHECKERS_GROFF} -DGZIP=${CHECKERS_GZIP}
                       -DPAGE=${page} -P ${PROJECT_SOURCE_DIR}/cmake/check-manpage.cmake)
    endforeach()
    # The pages' examples, run as shown, with the executables of this build
    # (natively: an emulator's run would show the same).
    if(NOT CMAKE_CROSSCOMPILING)
      set(_man_path "")
      foreach(executable IN LISTS CHECKERS_EXECUTABLES)
        list(APPEND _man_path $<TARGET_FILE_DIR:${executable}>)
      endforeach()
      list(REMOVE_DUPLICATES _man_path)
      checkers_script_test(manpage_examples manpages.py --groff ${CHECKERS_GROFF}
                           --path ${_man_path} --page ${CHECKERS_MANPAGES})
    endif()
  else()
    message(STATUS "No groff: the manual pages are built but not checked")
  endif()
endif()
