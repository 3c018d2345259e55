# Packaging. Every package holds every executable, the generated checker
# sources (cmake/grader_sources.cmake: testlib checkers, Kattis output
# validators), the README, the changelog and the licence. On Linux
# `cmake --install` puts the executables in bin/, the manual pages
# (cmake/manpages.cmake) in share/man/man1/, the sources in
# share/checkers/testlib/ and share/checkers/kattis/ and the documents in
# share/doc/checkers/, and CPack makes a .deb and a .tar.gz (`cpack --preset
# linux-x86-64`, `linux-aarch64`). The .deb is what lintian accepts: Debian's
# copyright format, changelog.Debian.gz, stripped executables, and an
# overrides file for what it warns about on purpose (packaging/debian/). On
# Windows the ZIP (`cpack --preset windows-x64`) has one top folder with the
# executables at its top, the sources in testlib/ and kattis/.
# tests/package_test.py makes and unpacks them, and runs lintian.

include(cmake/manpages.cmake)

set(CPACK_PACKAGE_CONTACT "Checkers maintainers <checkers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "answer checkers for programming-contest graders")
set(CPACK_PACKAGE_DESCRIPTION
    "Two checkers that judge contestants' answers (rowmatch: one line of text;
halfcut: a line that splits two point sets), the same verdict on every
platform, each also as one executable per grader protocol (testlib, the
Kattis problem package format, CMS) and as a testlib checker source, and
the checkers program, which explains their verdicts and prepares tests.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Three components (cmake/cpack_project.cmake puts them into the packages):
# checkers, the product, in every package and every install; docs, the
# upstream documents that Debian keeps in a form of its own, for a plain
# install, the .tar.gz and the ZIP; debian, Debian's own files, for the
# .deb alone, and never installed by a plain `cmake --install`.
if(WIN32)
  install(TARGETS ${CHECKERS_EXECUTABLES} RUNTIME DESTINATION . COMPONENT checkers)
  install(FILES README.md LICENSE DESTINATION . COMPONENT checkers)
  install(FILES CHANGELOG.md DESTINATION . COMPONENT docs)
  install(FILES ${CHECKERS_TESTLIB_SOURCES} DESTINATION testlib COMPONENT checkers)
  install(FILES ${CHECKERS_KATTIS_SOURCES} DESTINATION kattis COMPONENT checkers)
  foreach(checker IN LISTS CHECKERS_CHECKER_NAMES)
    install(DIRECTORY ${CHECKERS_GRADERS_DIR}/${checker}/ DESTINATION graders COMPONENT checkers)
  endforeach()
  set(CPACK_GENERATOR ZIP)
  # One top folder, checkers-1.0-win64/, as unpacking anywhere expects.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  include(GNUInstallDirs)
  set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/checkers)
  install(TARGETS ${CHECKERS_EXECUTABLES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT checkers)
  install(FILES README.md LICENSE DESTINATION ${_doc} COMPONENT checkers)
  install(FILES CHANGELOG.md DESTINATION ${_doc} COMPONENT docs)
  install(FILES ${CHECKERS_TESTLIB_SOURCES}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/checkers/testlib COMPONENT checkers)
  install(FILES ${CHECKERS_KATTIS_SOURCES}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/checkers/kattis COMPONENT checkers)
  foreach(checker IN LISTS CHECKERS_CHECKER_NAMES)
    install(DIRECTORY ${CHECKERS_GRADERS_DIR}/${checker}/
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/checkers/graders COMPONENT checkers)
  endforeach()
  if(CHECKERS_MANPAGES) # none without scdoc
    install(FILES ${CHECKERS_MANPAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT checkers)
  endif()

  # Debian's own documents. Debian's revision of the package, after the
  # version: 1.0-1. A version without one would make this a Debian native
  # package, whose changelog is the upstream one.
  set(CHECKERS_DEBIAN_RELEASE 1)
  set(_changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
  configure_file(packaging/debian/changelog.in ${_changelog} @ONLY)
  # CHANGELOG.md goes where Debian keeps an upstream changelog, as changelog.gz.
  set(_upstream_changelog ${CMAKE_BINARY_DIR}/debian/changelog)
  add_custom_command(
    OUTPUT ${_changelog}.gz ${_upstream_changelog}.gz
    COMMAND gzip -9nkf ${_changelog}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${_upstream_changelog}
    COMMAND gzip -9nf ${_upstream_changelog}
    DEPENDS ${_changelog} ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${_changelog}.gz ${_upstream_changelog}.gz)
  install(FILES ${_changelog}.gz ${_upstream_changelog}.gz packaging/debian/copyright
          DESTINATION ${_doc} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME checkers
          COMPONENT debian EXCLUDE_FROM_ALL)

  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
  # The target's architecture, not the build machine's (cross builds).
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${CHECKERS_DEBIAN_RELEASE})
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Statically linked: the executables depend on nothing.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
# The same bytes from every build of a commit, and their checksums beside them.
set(CPACK_CHECKERS_SOURCE_DATE_EPOCH ${CHECKERS_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_dates.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_checksums.cmake)
include(CPack)

if(CHECKERS_TESTS)
  find_program(CHECKERS_LINTIAN lintian)
  set(_lintian "")
  if(CHECKERS_LINTIAN AND NOT WIN32)
    set(_lintian --lintian ${CHECKERS_LINTIAN})
    # The sanitizers link dynamically: lintian's checks of static executables cannot hold.
    if(NOT CHECKERS_STATIC)
      list(APPEND _lintian --dynamic)
    endif()
  endif()
  checkers_script_test(packages package_test.py
                       --cpack ${CMAKE_CPACK_COMMAND}
                       --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                       --executables ${CHECKERS_EXECUTABLES}
                       --version ${PROJECT_VERSION} --manpages ${CHECKERS_MANPAGES}
                       ${_lintian}
                       -- ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
