# Read by CPack for each package it makes (CPACK_PROJECT_CONFIG_FILE).
#
# Which parts go into which package: the product (component checkers) into
# every one; the upstream documents that Debian keeps in its own form
# (component docs: CHANGELOG.md) into the .tar.gz and the ZIP; Debian's own
# files (component debian: its changelogs, copyright, lintian overrides)
# into the .deb alone.
#
# Every file time in a package is the release's date, and so is the .deb's
# own (SOURCE_DATE_EPOCH): two builds of a commit give the same bytes.

list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 _build_dir)
if(CPACK_GENERATOR STREQUAL "DEB")
  set(_components checkers debian)
else()
  set(_components checkers docs)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "")
foreach(component IN LISTS _components)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${_build_dir} checkers ${component} /)
endforeach()
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_CHECKERS_SOURCE_DATE_EPOCH})
