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
// A file the run reads whose identity the system cannot give is refused too,
// as it cannot be told apart.
//
// Every write and the close are checked. Where the text goes depends on whose
// file it is:
//
// - A grader's file (a report the grader made and reads back) is written in
//   place: an existing one is truncated and written where it is, so that it
//   keeps its inode, owner, mode and hard links, and so that a file
//   bind-mounted into a sandbox, or one in a folder the checker may not
//   write, can be written at all. A failure leaves it incomplete, and the
//   run reports the failure. A new one is created, and removed again on a
//   failure. A FIFO with no reader is a failure, not a wait.
// - A user's own file (a picture) is complete or absent: the text goes to a
//   temporary file beside it (the same folder) and is renamed into place
//   only once written, so a failure leaves the old file as it was. A signal
//   that ends the run (SIGTERM, SIGINT, SIGHUP) removes the temporary file
//   first. Where no rename can put it in place (a file that is a mount point
//   of its own, or a folder in which no file can be made), it is written in
//   place instead. A destination that is not a regular file (a device, a
//   FIFO) is written directly.
//
// Either way, a destination that is the process's own standard output or
// error (/dev/stderr onto a log the grader holds open) is written through
// the stream itself, after what it holds.

// A file the run reads: by its UTF-8 path, or open (standard input). A path
// that names no file cannot be the destination, and is skipped.
struct read_file {
    const char* path = nullptr;
    std::FILE* open  = nullptr;
};

enum class whole_file_owner {
    grader, // written in place
    user,   // written beside and renamed into place
};

enum class whole_file_status {
    written,
    same_as_read, // the destination is a file the run reads; nothing was written
    cannot_write, // it cannot be created, written or put in place
};

// The file being written; f is where the text goes.
struct whole_file {
    std::FILE* f             = nullptr;
    whole_file_status status = whole_file_status::cannot_write;
    bool borrowed            = false; // f is stdout or stderr: flushed, never closed
    bool created             = false; // the destination is new: removed on a failure
    std::string temporary;            // UTF-8 paths: the file written, if not the
    std::string destination;          // destination itself, and where it goes

    whole_file()                             = default;
    whole_file(const whole_file&)            = delete;
    whole_file& operator=(const whole_file&) = delete;
    // Not closed (an exception on the way): abandoned as on a failure.
    ~whole_file();
};

// Whether path (UTF-8) may be written as a file: it is none of the n files
// reads, by identity. Otherwise *why is same_as_read, or cannot_write when
// an identity cannot be had. Writes nothing.
bool whole_file_allowed(const char* path, const read_file* reads, std::size_t n,
                        whole_file_status* why);

// Starts writing path (UTF-8) as owner's file, after checking it against the
// n files reads (whole_file_allowed). On success out->f is open, in binary
// mode; otherwise out->status says why and nothing was created.
bool whole_file_open(const char* path, whole_file_owner owner, const read_file* reads,
                     std::size_t n, whole_file* out);

// Ends the writing: checks the stream, closes it and puts the file in place.
// Returns written or cannot_write; on a failure the temporary file, or a
// destination that the writing created, is removed.
whole_file_status whole_file_close(whole_file* w);
