#pragma once

// Why a file the run reads could not be used: the one vocabulary of every
// core and every audience.
enum class file_fault {
    none,
    absent,      // no such file (ENOENT, ENOTDIR): the file's own absence
    directory,   // the path names a directory
    cannot_open, // opening it failed otherwise (too many open files, no memory,
                 // no permission, an I/O error)
    no_status,   // it opened, but the system could not say what it is (fstat
                 // failed): it cannot be told from a directory, nor from a file
    read_error,  // a read of it failed: what it holds is not known
};

// Whether the fault is the file's own: its absence, or a directory in its
// place, which a protocol may lay at the door of whoever should have made the
// file. Every other fault is a failure of the system, never a verdict.
constexpr bool own_fault(file_fault f)
{
    return f == file_fault::absent || f == file_fault::directory;
}
