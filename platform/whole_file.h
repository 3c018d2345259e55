#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Writing a whole file (a report, a picture) safely: every writer uses this.
//
// Nothing is written onto a file the run reads: the destination is compared
// with each of them by identity (device and inode; on Windows the volume
// serial number and the file index), so that a hard link or a symbolic link
// to an input is refused as the input itself is, before anything is written.
//
// A regular file is complete or absent: the text goes to a temporary file
// beside the destination (the same folder), every write and the close are
// checked, and only then is it renamed into place. A failure leaves the old
// file as it was. A destination that is not a regular file (a device such as
// /dev/stderr or NUL, a FIFO), or that is the process's own standard output
// or error (/dev/stderr onto a log the grader holds open: written through
// the stream itself, after what it holds), is written directly, and checked.

// A file the run reads: by its UTF-8 path, or open (standard input). A path
// that names no file cannot be the destination, and is skipped.
struct read_file {
    const char* path = nullptr;
    std::FILE* open  = nullptr;
};

enum class whole_file_status {
    written,
    same_as_read, // the destination is a file the run reads; nothing was written
    cannot_write, // it cannot be created, written or put in place; the old file is kept
};

// The file being written; f is where the text goes.
struct whole_file {
    std::FILE* f             = nullptr;
    whole_file_status status = whole_file_status::cannot_write;
    bool direct              = false; // f is the destination itself
    bool borrowed            = false; // f is stdout or stderr: flushed, never closed
    std::string temporary;            // UTF-8 paths: the file written, and where it goes
    std::string destination;

    whole_file()                             = default;
    whole_file(const whole_file&)            = delete;
    whole_file& operator=(const whole_file&) = delete;
    // Not closed (an exception on the way): abandoned, the old file kept.
    ~whole_file();
};

// Starts writing path (UTF-8), after checking it against the n files reads.
// On success out->f is open, in binary mode; otherwise out->status says why
// and nothing was created.
bool whole_file_open(const char* path, const read_file* reads, std::size_t n, whole_file* out);

// Ends the writing: checks the stream, closes it and puts the file in place.
// Returns written or cannot_write; on a failure the temporary file is removed.
whole_file_status whole_file_close(whole_file* w);
