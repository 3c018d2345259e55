# Packaging. Every package holds every executable, the testlib checker
# sources (cmake/testlib_sources.cmake), the README, the changelog and the
# licence. On Linux `cmake --install` puts the executables in bin/, the
# manual pages (cmake/manpages.cmake) in share/man/man1/, the testlib sources
# in share/checkers/testlib/ and the documents in share/doc/checkers/, and
# CPack makes a .deb and a .tar.gz (`cpack --preset linux-x86-64`,
# `linux-aarch64`). The .deb is what lintian accepts: Debian's copyright
# format, changelog.Debian.gz, stripped executables, and an overrides file
# for what it warns about on purpose (packaging/debian/). On Windows the ZIP
# (`cpack --preset windows-x64`) is flat, ready to drop into a grader's
# folder of checkers, with the testlib sources in testlib/.
# tests/package_test.py makes and unpacks them, and runs lintian.

include(cmake/release_date.cmake)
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

if(WIN32)
  install(TARGETS ${CHECKERS_EXECUTABLES} RUNTIME DESTINATION .)
  install(FILES README.md CHANGELOG.md LICENSE DESTINATION .)
  install(FILES ${CHECKERS_TESTLIB_SOURCES} DESTINATION testlib)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/checkers)
  install(TARGETS ${CHECKERS_EXECUTABLES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md LICENSE DESTINATION ${_doc})
  install(FILES ${CHECKERS_TESTLIB_SOURCES}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/checkers/testlib)
  if(CHECKERS_MANPAGES) # none without scdoc
    install(FILES ${CHECKERS_MANPAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()

  # Debian's own documents; harmless in the .tar.gz, which holds them too.
  # Debian's revision of the package, after the version: 1.0-1. A version
  # without one would make this a Debian native package, whose changelog is
  # the upstream one.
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
          DESTINATION ${_doc})
  install(FILES packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME checkers)

  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
  # The target's architecture, not the build machine's (cross builds).
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${CHECKERS_DEBIAN_RELEASE})
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Statically linked: the executables depend on nothing.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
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
