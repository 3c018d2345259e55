# Windows x64 with the mingw-w64 cross compiler. The posix thread model is
# the one whose libstdc++ has std::thread and std::mutex, which GoogleTest
# uses; the checkers themselves start no thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers and libraries come from the target's sysroot only; programs
# (Python, the test tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No Windows machine has the mingw runtime DLLs (libstdc++, libgcc,
# libwinpthread), and neither has wine: every executable, the unit tests
# included, links them in. What is left to import is Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The tests run under wine. WINEPREFIX and WINEDEBUG come from the tests'
# environment, and a CTest fixture keeps one wineserver up for the run
# (see cmake/testing.cmake).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
