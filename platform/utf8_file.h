#pragma once
#include <cstdio>

// Files named by a UTF-8 path.
//
// Windows' narrow C functions take paths in the ANSI code page, which has no
// character for most of Unicode: a Cyrillic or CJK name cannot be opened
// through them. On Windows these functions convert the path to UTF-16 and
// use the wide ones. A path that is not valid UTF-8 (the narrow argv as the
// C runtime gives it) goes to the narrow functions unchanged, so both kinds
// open. Elsewhere they are std::fopen and stat.

// Opens path with the mode of std::fopen. Not thread-safe (the conversion
// uses one process-wide buffer); does not allocate.
std::FILE* fopen_utf8(const char* path, const char* mode);

// Whether path names a directory. Does not allocate.
bool is_directory_utf8(const char* path);

// Whether path names a regular file (not a FIFO, device or directory), so
// that opening it again reads the same bytes and cannot block. Does not
// allocate.
bool is_regular_file_utf8(const char* path);

// Whether an open file is a directory (Linux opens one; Windows does not),
// or has no status to tell: either way it cannot be read as a file.
bool is_directory(std::FILE* f);

// Why a file could not be opened for reading.
enum class open_fault {
    none,
    absent,    // no such file (ENOENT, ENOTDIR): the file's own absence
    directory, // the path names a directory
    failed,    // any other failure (too many open files, no memory, no
               // permission, an I/O error): the system's, not the file's
};

// Opens path for reading in binary mode, as fopen_utf8 does; a directory
// counts as a file that cannot be opened (Linux would open one, Windows
// would not). Returns nullptr and sets *fault when the file cannot be used.
// Not thread-safe; does not allocate.
std::FILE* open_for_reading(const char* path, open_fault* fault);
