# Packaging. Every package holds every executable, the README and the
# licence. On Linux `cmake --install` puts the executables in bin/ and the
# README and licence in share/doc/checkers/, and CPack makes a .deb and a
# .tar.gz (`cpack --preset linux-x86-64`, `linux-aarch64`). On Windows the ZIP
# (`cpack --preset windows-x64`) is flat, ready to drop into a grader's folder
# of checkers. tests/package_test.py makes and unpacks them.
if(WIN32)
  install(TARGETS ${CHECKERS_EXECUTABLES} RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS ${CHECKERS_EXECUTABLES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/checkers)
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
  # The target's architecture, not the build machine's (cross builds).
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the checkers authors")
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Answer checkers for programming-contest grading, for several graders")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(CHECKERS_TESTS)
  add_test(NAME packages
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tests/package_test.py
                   --cpack ${CMAKE_CPACK_COMMAND}
                   --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                   --executables ${CHECKERS_EXECUTABLES}
                   -- ${CMAKE_CROSSCOMPILING_EMULATOR})
  checkers_emulated_test(packages)
endif()
