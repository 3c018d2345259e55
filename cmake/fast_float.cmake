# fast_float, header-only, as the imported target FastFloat::fast_float. Cross
# builds use the host's copy too, but must not see the rest of the host's
# /usr/include (its C library headers would shadow the target's): the target's
# include folder is a build-tree folder holding only a link to fast_float's
# headers, and like every imported target's it is a SYSTEM include. (Debian's
# own package configuration would name /usr/include itself.)
find_path(CHECKERS_FAST_FLOAT_ROOT fast_float/fast_float.h
          PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/deps/include)
file(CREATE_LINK ${CHECKERS_FAST_FLOAT_ROOT}/fast_float
     ${CMAKE_BINARY_DIR}/deps/include/fast_float SYMBOLIC)
add_library(FastFloat::fast_float INTERFACE IMPORTED)
set_target_properties(FastFloat::fast_float PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/deps/include)
