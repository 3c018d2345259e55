#pragma once
#include "file_fault.h"

#include <cstdio>

// Files named by a UTF-8 path. On Windows these functions take the path
// through platform/wide_path.h and use the wide functions, so that any name
// opens; elsewhere they are std::fopen and stat.

// Opens path with the mode of std::fopen. Not thread-safe (the conversion
// uses one process-wide buffer); does not allocate.
std::FILE* fopen_utf8(const char* path, const char* mode);

// Whether path names a directory. Does not allocate.
bool is_directory_utf8(const char* path);

// Whether path names a regular file (not a FIFO, device or directory), so
// that opening it again reads the same bytes and cannot block. Does not
// allocate.
bool is_regular_file_utf8(const char* path);

// What an open file's status says against reading it as a file: directory
// (Linux opens one; Windows does not), no_status when the system cannot say
// what it is (fstat failed), none otherwise.
file_fault status_fault(std::FILE* f);

// Opens path for reading in binary mode, as fopen_utf8 does; a directory
// counts as a file that cannot be opened (Linux would open one, Windows
// would not). Returns nullptr and sets *fault (absent, directory,
// cannot_open or no_status) when the file cannot be used. Not thread-safe;
// does not allocate.
std::FILE* open_for_reading(const char* path, file_fault* fault);
